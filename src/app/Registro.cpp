#include "Registro.h"

#include "WindowRegistry.h"

namespace kova {

void registraJanelas()
{
}

} // namespace kova
