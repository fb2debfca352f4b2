// Putting the tree of backing layers together in the window's back buffer:
// the layers' repaints are already done; what is left is deciding which of
// them must be presented again and presenting them in tree order.
//
// The root widget's layer (kind 1) takes the layers of the widgets inside
// it into its own pixels and is then presented; overlays (kind 2) follow
// over it, each at its own opacity. A translucent overlay takes its own
// sub-layers first, so that they fade with it.
#pragma once

class ZqBackingLayer;
class ZqDrawContext;

// Before the layers repaint: a translucent layer that is blended into the
// pixels of the layer above it would be blended over its own last picture;
// that layer repaints the area under it first.
void ZqInvalidateUnderTranslucentLayers(ZqBackingLayer* rootLayer);
// After the layers repaint, with the port's painting flag set: a changed
// translucent layer makes its parent present again, and a changed root
// layer makes every overlay present again over it.
void ZqPrepareLayerTree(ZqBackingLayer* rootLayer);
// Presents layer and what lies below it in the tree into target (window
// coordinates), hidden layers left out.
void ZqCompositeLayer(ZqBackingLayer* layer, ZqDrawContext& target);
