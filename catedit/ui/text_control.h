#pragma once
// The text control of the editor window: QScintilla set up so that a key costs the same
// wherever the caret stands in a catalogue of any size.
//
// QScintilla's accessibility layer turns every caret move and every insertion or deletion
// into a character offset by counting the characters from the start of the text (a whole
// second at the end of a 100 MB catalogue, on every key and every repaint). So the control
// reports no insertions and deletions to the window (the window learns of a change from
// the control's update notice, SC_UPDATE_CONTENT), and its accessible interface is a
// plain editable-text widget without that text layer.

class QWidget;
class QsciScintilla;

namespace zov::catedit {

// A new text control, its modification notices off.
QsciScintilla* makeTextControl(QWidget* parent);

// Lines longer than this many bytes keep the caret steady: every blink lays such a line
// out again (the text control measures it anew), which kept a core busy while the window
// stood idle on a 2 MB line.
inline constexpr long steadyCaretLineBytes = 65536;

// To be called when the caret has moved: the caret blinks at `blinkPeriodMs` on ordinary
// lines and stands still on a line longer than steadyCaretLineBytes.
void setCaretBlinkForLine(QsciScintilla* control, long blinkPeriodMs);

} // namespace zov::catedit
