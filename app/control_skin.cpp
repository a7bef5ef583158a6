#include "app/control_skin.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <optional>

#include "core/window_layout.h"

namespace drill {
namespace {

// Draws frames and button faces flat with a one-pixel line; everything else (text,
// arrows, check marks, scroll bar handles) is left to the application's own style, so
// the skin only changes how controls are framed.
class FlatSkinStyle : public QProxyStyle {
 public:
  FlatSkinStyle(const QString& baseStyleName, QColor frameColour)
      : QProxyStyle(baseStyleName), frameColour_(frameColour) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    switch (element) {
      case PE_Frame:
      case PE_FrameLineEdit:
      case PE_FrameGroupBox:
      case PE_FrameTabWidget:
      case PE_FrameDockWidget:
      case PE_FrameStatusBarItem:
      case PE_FrameMenu:
      case PE_FrameButtonBevel:
      case PE_FrameButtonTool:
        if (hasFrame(option)) drawFrameLine(option->rect, painter);
        return;
      case PE_PanelLineEdit:
        // Fill the whole box: the base style's rounded corners would let the window's
        // colour show through around the controls' own colours.
        painter->fillRect(option->rect, option->palette.brush(QPalette::Base));
        if (hasFrame(option)) drawFrameLine(option->rect, painter);
        return;
      case PE_PanelButtonCommand:
      case PE_PanelButtonBevel:
        drawButtonFace(option, painter);
        return;
      case PE_PanelButtonTool:
        if (option->state & (State_Sunken | State_On | State_MouseOver)) {
          drawButtonFace(option, painter);
        }
        return;
      case PE_FrameDefaultButton:
        return;
      default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    // Combo and spin boxes draw their frames inside the base style; lay the skin's
    // line over the outer edge.
    if ((control == CC_ComboBox || control == CC_SpinBox) && option->subControls & SC_All) {
      drawFrameLine(option->rect, painter);
    }
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    switch (metric) {
      case PM_DefaultFrameWidth:
        return 1;
      case PM_ButtonShiftHorizontal:
      case PM_ButtonShiftVertical:
        return 0;
      default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }

 private:
  static bool hasFrame(const QStyleOption* option) {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    return frame == nullptr || frame->lineWidth > 0;
  }

  void drawFrameLine(const QRect& rect, QPainter* painter) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(frameColour_, 1));
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
  }

  void drawButtonFace(const QStyleOption* option, QPainter* painter) const {
    QColor face = option->palette.color(QPalette::Button);
    if (option->state & (State_Sunken | State_On)) {
      face = face.darker(115);
    } else if (option->state & State_MouseOver) {
      face = face.lighter(106);
    }
    painter->fillRect(option->rect, face);
    drawFrameLine(option->rect, painter);
  }

  QColor frameColour_;
};

// The style the application had before the first skin, restored when the skin goes off.
QString& ownStyleName() {
  static QString name;
  return name;
}

}  // namespace

void applyControlSkin(int style) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;

  if (ownStyleName().isEmpty()) {
    const QStyle* current = QApplication::style();
    const auto* skin = dynamic_cast<const FlatSkinStyle*>(current);
    ownStyleName() = skin != nullptr ? skin->baseStyle()->name() : current->name();
  }

  const std::optional<Rgb> frame = skinFrameColour(style);
  if (!frame) {
    // QApplication takes the new style and deletes the old one.
    QApplication::setStyle(QStyleFactory::create(ownStyleName()));
    return;
  }
  QApplication::setStyle(
      new FlatSkinStyle(ownStyleName(), QColor(frame->red, frame->green, frame->blue)));
}

}  // namespace drill
