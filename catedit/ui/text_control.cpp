#include "catedit/ui/text_control.h"

#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QAccessibleWidget>

namespace zov::catedit {

namespace {

// Asked before QScintilla's own factory for the most derived class name, so the text
// control gets this interface and never QScintilla's counting one.
QAccessibleInterface* textControlInterface(const QString& className, QObject* object) {
    if (className != QLatin1String("QsciScintilla") || !object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    return new QAccessibleWidget(widget, QAccessible::EditableText, QStringLiteral("Tekst"));
}

} // namespace

QsciScintilla* makeTextControl(QWidget* parent) {
    static const bool installed = [] {
        QAccessible::installFactory(textControlInterface);
        return true;
    }();
    (void)installed;
    auto* control = new QsciScintilla(parent);
    control->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0L);
    return control;
}

void setCaretBlinkForLine(QsciScintilla* control, long blinkPeriodMs) {
    using B = QsciScintillaBase;
    const long line = control->SendScintilla(B::SCI_LINEFROMPOSITION,
                                             control->SendScintilla(B::SCI_GETCURRENTPOS));
    const long period =
        control->SendScintilla(B::SCI_LINELENGTH, line) > steadyCaretLineBytes ? 0 : blinkPeriodMs;
    if (control->SendScintilla(B::SCI_GETCARETPERIOD) != period)
        control->SendScintilla(B::SCI_SETCARETPERIOD, period);
}

} // namespace zov::catedit
