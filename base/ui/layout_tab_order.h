#pragma once
// Tab order by layout. Qt moves the focus in the order the widgets were made, which in a
// form built row by row out of order jumps back up (the initialisation window did). With
// this installed, each of the suite's dialogs, when first shown, gets the order a reader
// follows: row by row from the top, each row from the left. Qt's own dialogs keep theirs.

class QWidget;

namespace zov::base {

// Orders the tab chain of `window`'s input controls by their place in it.
void orderTabsByLayout(QWidget* window);

// Installs an application-wide filter that orders each dialog of the suite when it is
// first shown (once per application; later calls do nothing).
void installLayoutTabOrder();

} // namespace zov::base
