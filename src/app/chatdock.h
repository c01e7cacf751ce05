#pragma once
// The program: start-up, the two windows and how they end it.

// COM for the GUI thread, AppDir as the current directory, the ProfileWindow (whose creation opens
// the store and loads the QuickInputWindow), then the message loop. Destroying either window ends
// the program at once with exit code 0: every edit has been stored when it was made.
int RunChatDock();
