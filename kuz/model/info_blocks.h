#pragma once
// Info blocks that an edit takes away from their records. A save keeps, at the end of
// the file, the blocks that no record carries (lines after the last object of the file,
// lines typed for the next object), so that nothing read or typed is lost. A block that
// an edit replaced or removed is not such a block: left in the list it would come back
// at the end of the file on every save, and the next object drawn after the file is read
// again would take it. The edits therefore release the blocks they replace.

#include <vector>

namespace zov::kuz {

class Model;
struct infotype;

// Unlinks from the info list every block among `candidates` (first lines of blocks)
// that no point or text carries any more (deleted ones count: undo brings them back);
// the block still open for the next object is kept. The lines stay allocated until the
// catalogue is cleared, so a pointer kept into them stays valid. The number of blocks
// released.
int releaseInfoBlocks(Model& model, const std::vector<const infotype*>& candidates);

// True when a point or text (deleted ones too) carries the block that starts at `first`.
bool infoBlockCarried(const Model& model, const infotype* first);

} // namespace zov::kuz
