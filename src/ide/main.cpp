#include "ide/app.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, char* commandLine, int showCommand) {
    static IdeApplication theApp;
    return theApp.Main(commandLine, showCommand);
}
