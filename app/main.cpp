// main.cpp: the entry point of Velquen; everything else is the start-up's.
#include "app/startup/Startup.h"
#include "app/startup/VelquenApplication.h"

int main(int argc, char** argv)
{
    cVelquenApplication app(argc, argv);
    return RunProgram();
}
