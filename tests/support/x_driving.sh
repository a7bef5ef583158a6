# Driving a program's window as a user does, through the clipboard and the window list:
# shared by the whole-program tests through x_program.sh, which sources it. Source it after
# defining `poll WHAT COMMAND...` (wait until COMMAND succeeds) and `click CONTROL`; it
# defines functions and the variables they set, and runs nothing by itself.
#
#   put_clipboard TEXT       puts TEXT on the clipboard and waits until it is there
#   clipboard_is TEXT        true while the clipboard holds TEXT (and clipboard_is_not)
#   copy_box_text CONTROL    select all and copy in CONTROL; its text goes to box_text
#   find_window TITLE        true when a visible window has TITLE; its id goes to window_id
#   window_gone TITLE ID     true when window ID with TITLE is no longer visible

# What the clipboard holds when a copy has not happened (yet).
x_sentinel="nothing-copied-$$"
box_text=""
window_id=""

clipboard() { xclip -o -selection clipboard 2>/dev/null; }
clipboard_is() { [ "$(clipboard)" == "$1" ]; }
clipboard_is_not() { [ "$(clipboard)" != "$1" ]; }

# xclip stays in the background to serve the text.
put_clipboard() {
  printf %s "$1" | xclip -selection clipboard -i >/dev/null 2>&1
  poll "text on the clipboard" clipboard_is "$1"
}

# In UTF-8, without the line breaks at its end.
copy_box_text() {
  put_clipboard "$x_sentinel"
  poll "text of $1 on the clipboard" copy_once "$1"
  box_text=$(clipboard)
}

# One try at copying CONTROL's text: true once the clipboard holds something new. Tried
# again until it does, since keys sent while a dialog is still closing, or the window
# is busy with the click before, can go astray.
copy_once() {
  click "$1"
  xdotool key ctrl+a ctrl+c
  sleep 0.2
  clipboard_is_not "$x_sentinel"
}

find_window() {
  window_id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
  [ -n "$window_id" ]
}
window_gone() { ! xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -qx "$2"; }
