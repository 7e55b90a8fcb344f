#pragma once
// The statements that fill annex XIV in the benchmarks, prepared once and run with each row's
// every value: a commitment, a payment, an annulment (the transaction is the caller's).
#include "Database.h"
#include "State.h"

namespace bench {

struct LinhasAnexo14 {
    // BimReferencia, Numero_Empenho, Numero_Processo, Tipo, Processo_Licitacao, Elemento_Despesa,
    // Fonte_Recurso, Tipo_Documento, Numero_Documento, Nome_Credor, Data_Empenho,
    // Valor_Empenhado, Fundef.
    kova::SqlQuery empenho{kova::dbOrgao(),
                           "INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Numero_Processo, Tipo, "
                           "Processo_Licitacao, Elemento_Despesa, Fonte_Recurso, Tipo_Documento, Numero_Documento, Nome_Credor, "
                           "Data_Empenho, Valor_Empenhado, Fundef) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"};
    // BimReferencia, Numero_Empenho, Numero_OBCheque, Numero_NP, Data_Pagamento,
    // Serie_Nota_Fiscal, Numero_Nota_Fiscal, Valor_Pago.
    kova::SqlQuery pagamento{kova::dbOrgao(),
                             "INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, Numero_NP, "
                             "Data_Pagamento, Serie_Nota_Fiscal, Numero_Nota_Fiscal, Valor_Pago) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"};
    // BimReferencia, Numero_Empenho, Nota_Anulacao, Valor_Anulado.
    kova::SqlQuery anulacao{kova::dbOrgao(), "INSERT INTO tabAnexo14Anulacoes (BimReferencia, Numero_Empenho, Nota_Anulacao, "
                                             "Valor_Anulado) VALUES (?, ?, ?, ?)"};
};

} // namespace bench
