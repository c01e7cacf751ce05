/*
 * Forwards three QuickInputWindow events to the delivery and media-import routines, with no
 * arguments.
 */
#include "delivery/delivery_hooks.h"

#include "delivery/chat_delivery.h"
#include "delivery/media_import.h"

void OnMainListDoubleClick() { MainListDoubleClick(); }
void OnSearchListDoubleClick() { SearchListDoubleClick(); }
void OnAddMediaClicked() { ImportMedia(); }
