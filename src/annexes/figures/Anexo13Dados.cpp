/*
 * Supplies the SQL with which Annex XIII's window lists a process's amendments, by period key and
 * then by rowid.
 */
#include "Anexo13Dados.h"

namespace kova::anexo13 {

QString consultaAditivos()
{
    return QStringLiteral("SELECT m.BimReferencia, m.Numero_Aditivo, m.Ano, m.Valor, m.Objeto, m.Data_Inicio, m.Data_Termino, "
                          "m.Fundamento_Legal FROM tabAnexo13Aditivos m WHERE m.Numero_Processo = ? "
                          "ORDER BY m.BimReferencia, m.rowid");
}

} // namespace kova::anexo13
