-- Movement tables of the annexes (money columns are INTEGER ten-thousandths).
CREATE TABLE tabReceitaMovimento (
  BimReferencia            TEXT(6) NOT NULL COLLATE NOCASE,
  Codigo_tabReceitaCodigo  TEXT(8) NOT NULL COLLATE NOCASE,
  ValorPrevistoInicial     INTEGER,
  ValorPrevistoAtualizado  INTEGER,
  ValorRealizadoBimestre   INTEGER,
  ValorRealizadoExercicio  INTEGER,
  PRIMARY KEY (BimReferencia, Codigo_tabReceitaCodigo)
);

CREATE TABLE tabAnexo14Pagamentos (
  BimReferencia      TEXT(6) NOT NULL COLLATE NOCASE,
  Numero_Empenho     TEXT(20) NOT NULL COLLATE NOCASE,
  Valor_Pago         INTEGER,
  Numero_Nota_Fiscal TEXT(20)
);
CREATE INDEX idxAnexo14PagamentosEmpenho ON tabAnexo14Pagamentos (Numero_Empenho);

CREATE TABLE tabAnexo14Anulacoes (
  BimReferencia  TEXT(6) NOT NULL COLLATE NOCASE,
  Numero_Empenho TEXT(20) NOT NULL COLLATE NOCASE,
  Valor_Anulado  INTEGER
);
CREATE INDEX idxAnexo14AnulacoesEmpenho ON tabAnexo14Anulacoes (Numero_Empenho);
