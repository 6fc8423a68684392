// The launcher program's place in the bundle; its window and its answers to the main
// program come with the launcher itself.
#include "Platform/SystemLog.h"

int main()
{
    tessra::writeSystemLog("TessraLauncher: the launcher window is not part of this build yet");
    return 0;
}
