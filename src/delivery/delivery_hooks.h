#pragma once
// Events of the QuickInputWindow that belong to delivery and media import: the window calls
// these from its handlers.

// NM_DBLCLK on the main list 超级列表框1.
void OnMainListDoubleClick();
// NM_DBLCLK on the search list 搜索结果_超级列表框.
void OnSearchListDoubleClick();
// Click on 按钮_添加图片或视频.
void OnAddMediaClicked();
