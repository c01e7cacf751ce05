// Program entry. The program ends when the ProfileWindow or the QuickInputWindow goes.
#include "app/chatdock.h"

int main() { return RunChatDock(); }
