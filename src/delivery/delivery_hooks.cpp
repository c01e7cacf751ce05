#include "delivery/delivery_hooks.h"

// Delivery and media import are not built yet: these events do nothing for now.
void OnMainListDoubleClick() {}
void OnSearchListDoubleClick() {}
void OnAddMediaClicked() {}
