#pragma once
// The data extents of the loaded catalogue and the views fitted to them.

#include "kuz/model/view_transform.h"

namespace zov::kuz {

class Model;

// Fits the current view to the undeleted texts and non-orthogonal points (only the
// selected ones with `onlySelected`) and the pictures in use; the previous view is
// remembered, an empty model gets the default extents.
void zoomToExtents(Model& model, bool onlySelected);
// Minimum and maximum over every point (deleted and orthogonal ones included) and text.
DataExtents getDataExtents(const Model& model);
// The same over the selected texts and non-orthogonal points; false when nothing is selected.
bool getSelectedExtents(const Model& model, DataExtents& extents);
// Lowest and highest defined height of the points inside the box (edges included).
bool getZRangeInBox(const Model& model, const view_type& box, double& low, double& high);
// The data box of the quad-cell codes from the current extents.
void computeDataBox(Model& model);

} // namespace zov::kuz
