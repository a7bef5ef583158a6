// Identifiers shared by the resource script and the code.
#pragma once

// The program's icon: the first icon group, which Explorer shows for the .exe.
#define IDI_DRILLSHEETS 1
