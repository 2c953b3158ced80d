// Zul_MAIN.PRG, started by mgrstart and teststart.
#include "app/shell/main_program.h"

int main(int argc, char** argv) { return app::zul_main(argc, argv); }
