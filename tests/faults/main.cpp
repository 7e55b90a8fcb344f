#include "Caminhos.h"
#include "Gravacoes.h"
#include "TestMain.h"

#include <cstring>

// Run with "--interrompe <path> <point>", this executable is the child process that a test
// kills inside a write.
int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--interrompe") == 0) return kova::test::executaInterrompido(argc, argv);
    kova::test::gravacoes::instala();
    return kova::test::runRegisteredTests(argc, argv);
}
