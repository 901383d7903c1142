/*
 * Hands the command line to RunMiruka and returns its result as the exit code.
 */
#include "titlewin/my_app.h"

int main(int argc, char** argv)
{
    return miruka::RunMiruka(argc, argv);
}
