#include "Caminhos.h"
#include "Gravacoes.h"
#include "TestMain.h"

#include <cstring>

// Run with "--interrompe <path> <point>", this executable is the child process that a test
// kills inside a write; with "--somente-leitura <path>", the one that meets a body it may not
// write.
int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--interrompe") == 0) return kova::test::executaInterrompido(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--somente-leitura") == 0) return kova::test::executaSomenteLeitura(argc, argv);
    kova::test::gravacoes::instala();
    return kova::test::runRegisteredTests(argc, argv);
}
