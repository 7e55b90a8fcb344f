-- Audit registers: annexes XIII, XIV, XXI, XXIII to XXVII.

-- Annex XIII, bids: processes, their participants and the amendments of their contracts.
CREATE TABLE tabAnexo13Movimento (
  BimReferencia              TEXT(6) NOT NULL COLLATE NOCASE,
  Numero_Processo            TEXT(30) NOT NULL COLLATE NOCASE,
  Data_formalizacao_Processo TEXT(10),
  Objeto                     TEXT(150),
  Fundamento_legal           TEXT(2) COLLATE NOCASE,
  Modalidade                 TEXT(2) COLLATE NOCASE,
  PRIMARY KEY (BimReferencia, Numero_Processo)
);
-- Processes are looked up by number over every bimester.
CREATE INDEX idxAnexo13MovimentoProcesso ON tabAnexo13Movimento (Numero_Processo);

-- CGC_Empresa_Participante: a CNPJ (14 digits) or a CPF (11 digits), bare.
CREATE TABLE tabAnexo13ItensMovimento (
  BimReferencia              TEXT(6) NOT NULL COLLATE NOCASE,
  Numero_Processo            TEXT(30) NOT NULL COLLATE NOCASE,
  CGC_Empresa_Participante   TEXT(14) NOT NULL COLLATE NOCASE,
  Razao_Social_Participante  TEXT(100),
  Venceu_Itens               TEXT(50),
  Valor_Total_Itens_Vencidos INTEGER,
  Data_Publicacao            TEXT(10),
  PRIMARY KEY (BimReferencia, Numero_Processo, CGC_Empresa_Participante)
);
CREATE INDEX idxAnexo13ItensProcesso ON tabAnexo13ItensMovimento (Numero_Processo);

CREATE TABLE tabAnexo13Aditivos (
  BimReferencia    TEXT(6) NOT NULL COLLATE NOCASE,
  Numero_Processo  TEXT(30) NOT NULL COLLATE NOCASE,
  Numero_Aditivo   TEXT(18) NOT NULL COLLATE NOCASE,
  Ano              TEXT(4),
  Valor            INTEGER,
  Objeto           TEXT(150),
  Data_Inicio      TEXT(10),
  Data_Termino     TEXT(10),
  Fundamento_Legal TEXT(2) COLLATE NOCASE,
  PRIMARY KEY (BimReferencia, Numero_Processo, Numero_Aditivo)
);
CREATE INDEX idxAnexo13AditivosProcesso ON tabAnexo13Aditivos (Numero_Processo);

CREATE TABLE tabAnexo13Modalidade (
  Codigo    TEXT(2) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Descricao TEXT(100)
);

CREATE TABLE tabAnexo13BaseLegal (
  Codigo    TEXT(2) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Descricao TEXT(150)
);

-- Annex XIV, commitments with their payments and annulments. A commitment number is unique
-- over every bimester (the register and the import check it before adding a row); the
-- balance of a commitment sums its payments and annulments of every bimester.
CREATE TABLE tabAnexo14Movimento (
  BimReferencia      TEXT(6) NOT NULL COLLATE NOCASE,
  Numero_Empenho     TEXT(20) NOT NULL COLLATE NOCASE,
  Numero_Processo    TEXT(20) COLLATE NOCASE,
  Tipo               TEXT(1) COLLATE NOCASE,
  Processo_Licitacao TEXT(30) COLLATE NOCASE,
  Elemento_Despesa   TEXT(6) COLLATE NOCASE,
  Fonte_Recurso      TEXT(3) COLLATE NOCASE,
  Tipo_Documento     TEXT(1) COLLATE NOCASE,
  Numero_Documento   TEXT(14) COLLATE NOCASE,
  Nome_Credor        TEXT(50),
  Data_Empenho       TEXT(10),
  Valor_Empenhado    INTEGER,
  Fundef             TEXT(2) COLLATE NOCASE,
  PRIMARY KEY (BimReferencia, Numero_Empenho)
);
CREATE INDEX idxAnexo14MovimentoEmpenho ON tabAnexo14Movimento (Numero_Empenho);
CREATE INDEX idxAnexo14MovimentoLicitacao ON tabAnexo14Movimento (Processo_Licitacao);

CREATE TABLE tabAnexo14Pagamentos (
  BimReferencia      TEXT(6) NOT NULL COLLATE NOCASE,
  Numero_Empenho     TEXT(20) NOT NULL COLLATE NOCASE,
  Numero_OBCheque    TEXT(10) NOT NULL COLLATE NOCASE,
  Numero_NP          TEXT(10) NOT NULL COLLATE NOCASE,
  Data_Pagamento     TEXT(10),
  Serie_Nota_Fiscal  TEXT(12),
  Numero_Nota_Fiscal TEXT(12),
  Valor_Pago         INTEGER,
  PRIMARY KEY (BimReferencia, Numero_Empenho, Numero_OBCheque, Numero_NP)
);
-- A commitment's paid total is read from the index alone.
CREATE INDEX idxAnexo14PagamentosEmpenho ON tabAnexo14Pagamentos (Numero_Empenho, Valor_Pago);
-- The payments without an invoice number, which the submission lists over every bimester.
CREATE INDEX idxAnexo14PagamentosSemNota ON tabAnexo14Pagamentos (BimReferencia, Numero_Empenho)
  WHERE COALESCE(trim(Numero_Nota_Fiscal), '') = '';

CREATE TABLE tabAnexo14Anulacoes (
  BimReferencia  TEXT(6) NOT NULL COLLATE NOCASE,
  Numero_Empenho TEXT(20) NOT NULL COLLATE NOCASE,
  Nota_Anulacao  TEXT(20) NOT NULL COLLATE NOCASE,
  Valor_Anulado  INTEGER,
  PRIMARY KEY (BimReferencia, Numero_Empenho, Nota_Anulacao)
);
CREATE INDEX idxAnexo14AnulacoesEmpenho ON tabAnexo14Anulacoes (Numero_Empenho, Valor_Anulado);

-- Annex XXI, voluntary transfers and the amendments of each agreement.
CREATE TABLE tabAnexo21Movimento (
  BimReferencia       TEXT(6) NOT NULL COLLATE NOCASE,
  Numero_Processo     TEXT(15) NOT NULL COLLATE NOCASE,
  Elemento_Despesa    TEXT(6) NOT NULL COLLATE NOCASE,
  Orgaos_Convenientes TEXT(15),
  Valor               INTEGER,
  Fonte_Recurso       TEXT(3) COLLATE NOCASE,
  Objetivo            TEXT(100),
  Vigencia            TEXT(10),
  Data_Prevista_PC    TEXT(10),
  Observacao          TEXT(50),
  PRIMARY KEY (BimReferencia, Numero_Processo, Elemento_Despesa)
);

CREATE TABLE tabAnexo21Aditivos (
  BimReferencia    TEXT(6) NOT NULL COLLATE NOCASE,
  Numero_Processo  TEXT(15) NOT NULL COLLATE NOCASE,
  Numero_Aditivo   TEXT(15) NOT NULL COLLATE NOCASE,
  Elemento_Despesa TEXT(6) NOT NULL COLLATE NOCASE,
  Termo_Aditivo    TEXT,
  PRIMARY KEY (BimReferencia, Numero_Processo, Elemento_Despesa, Numero_Aditivo)
);
-- The amendments of an agreement are listed over every bimester.
CREATE INDEX idxAnexo21AditivosProcesso ON tabAnexo21Aditivos (Numero_Processo, Elemento_Despesa);

-- Annex XXIII, public works: work, contracted service, amendment, follow-up event and photo.
-- Every id is the greatest of its table plus one; children name their parent by id alone,
-- whatever the bimester.
CREATE TABLE tabAnexo23Obras (
  idObra             INTEGER NOT NULL PRIMARY KEY,
  BimReferencia      TEXT(6) NOT NULL COLLATE NOCASE,
  Obra               TEXT(150),
  Objetivo           TEXT(50),
  Localizacao        TEXT(50),
  Fonte_1            TEXT(3) COLLATE NOCASE,
  Valor_1            INTEGER,
  Fonte_2            TEXT(3) COLLATE NOCASE,
  Valor_2            INTEGER,
  Fonte_3            TEXT(3) COLLATE NOCASE,
  Valor_3            INTEGER,
  OrcamentoBase      INTEGER,
  ProjetosExistentes TEXT(150),
  Obs                TEXT(150)
);
CREATE INDEX idxAnexo23ObrasBimestre ON tabAnexo23Obras (BimReferencia);

-- CNPJ: a CNPJ (14 digits) or a CPF (11 digits), bare.
CREATE TABLE tabAnexo23Contratadas (
  idServico          INTEGER NOT NULL PRIMARY KEY,
  idObra             INTEGER NOT NULL,
  BimReferencia      TEXT(6) NOT NULL COLLATE NOCASE,
  Servico            TEXT(150),
  ProcessoLicitacao  TEXT(30) COLLATE NOCASE,
  Empresa            TEXT(50),
  CNPJ               TEXT(14) COLLATE NOCASE,
  NContrato          TEXT(20) COLLATE NOCASE,
  ValorContrato      INTEGER,
  ExecutadoExercicio INTEGER,
  AExecutar          INTEGER,
  InicioContrato     TEXT(10),
  FimContrato        TEXT(10),
  ART                TEXT(50),
  ISS                INTEGER,
  CMA                TEXT(10),
  INSS               INTEGER,
  FiscalContrato     TEXT(255)
);
CREATE INDEX idxAnexo23ContratadasObra ON tabAnexo23Contratadas (idObra);
CREATE INDEX idxAnexo23ContratadasLicitacao ON tabAnexo23Contratadas (ProcessoLicitacao);

CREATE TABLE tabAnexo23Aditivos (
  idAditivo     INTEGER NOT NULL PRIMARY KEY,
  idServico     INTEGER NOT NULL,
  BimReferencia TEXT(6) NOT NULL COLLATE NOCASE,
  NumeroAditivo TEXT(10) COLLATE NOCASE,
  DataAditivo   TEXT(10),
  Prazo         TEXT(100),
  PrazoAditado  TEXT(100),
  Valor         INTEGER,
  ValorAditado  INTEGER,
  ART           TEXT(50),
  Motivo        TEXT(255)
);
CREATE INDEX idxAnexo23AditivosServico ON tabAnexo23Aditivos (idServico);

-- SituacaoObra: a code of tabAnexo23Situacao.
CREATE TABLE tabAnexo23Acompanhamentos (
  idAcompanhamento   INTEGER NOT NULL PRIMARY KEY,
  idServico          INTEGER NOT NULL,
  BimReferencia      TEXT(6) NOT NULL COLLATE NOCASE,
  DataEvento         TEXT(10),
  ResponsaveisEvento TEXT(255),
  SituacaoObra       TEXT(1) COLLATE NOCASE,
  Justificativa      TEXT(255)
);
CREATE INDEX idxAnexo23AcompanhamentosServico ON tabAnexo23Acompanhamentos (idServico);

-- Foto: the bytes of the picture file, whole and unchanged.
CREATE TABLE tabAnexo23Fotos (
  idFoto           INTEGER NOT NULL PRIMARY KEY,
  idAcompanhamento INTEGER NOT NULL,
  BimReferencia    TEXT(6) NOT NULL COLLATE NOCASE,
  Descricao        TEXT(100),
  Foto             BLOB
);
CREATE INDEX idxAnexo23FotosAcompanhamento ON tabAnexo23Fotos (idAcompanhamento);

-- Situations of a contracted service.
CREATE TABLE tabAnexo23Situacao (
  Codigo    TEXT(1) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Descricao TEXT(50)
);

-- What the annex XXIII report prints for a bimester: each work entered in it with every
-- contract of the work.
CREATE VIEW tabAnexo23Movimento AS
SELECT o.BimReferencia, o.idObra, o.Obra, o.Objetivo, o.Localizacao,
       o.Fonte_1, o.Valor_1, o.Fonte_2, o.Valor_2, o.Fonte_3, o.Valor_3,
       o.OrcamentoBase, o.ProjetosExistentes, o.Obs,
       c.idServico, c.Servico, c.ProcessoLicitacao, c.Empresa, c.CNPJ, c.NContrato,
       c.ValorContrato, c.ExecutadoExercicio, c.AExecutar, c.InicioContrato, c.FimContrato,
       c.ART, c.ISS, c.CMA, c.INSS, c.FiscalContrato
  FROM tabAnexo23Obras o
  LEFT JOIN tabAnexo23Contratadas c ON c.idObra = o.idObra;

-- Annex XXIV, legislature spending: one row per bimester. The two counts are whole numbers;
-- every other numeric column is money.
CREATE TABLE tabAnexo24Movimento (
  BimReferencia          TEXT(6) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Numero_Habitantes      INTEGER,
  Numero_Vereadores      INTEGER,
  Remun_Vereadores       INTEGER,
  Remun_Presidente       INTEGER,
  Ato_Normativo          TEXT(255),
  Receitas_Efetivas      INTEGER,
  Despesas_Legislativo   INTEGER,
  DG_Limite_Legal        INTEGER,
  Receita_Legislativo    INTEGER,
  Despesas_Folha_Pagto   INTEGER,
  DP_Limite_Legal        INTEGER,
  Receita_Municipio      INTEGER,
  Remun_Total_Vereadores INTEGER,
  RTV_Limite_Legal       INTEGER,
  Total_Receita          INTEGER,
  Despesas_Pessoal       INTEGER,
  DTP_Limite_Legal       INTEGER
);

-- Annex XXV, cash advances and the rendering of their accounts.
CREATE TABLE tabAnexo25Movimento (
  BimReferencia    TEXT(6) NOT NULL COLLATE NOCASE,
  Numero_Processo  TEXT(20) NOT NULL COLLATE NOCASE,
  Elemento_Despesa TEXT(6) NOT NULL COLLATE NOCASE,
  CPF              TEXT(11) COLLATE NOCASE,
  Nome             TEXT(50),
  Funcao           TEXT(40),
  Data_Concessao   TEXT(10),
  Valor            INTEGER,
  Fonte_Recurso    TEXT(3) COLLATE NOCASE,
  Beneficiado      TEXT(50),
  Fundamento_Legal TEXT(2) COLLATE NOCASE,
  Numero_Empenho   TEXT(20) COLLATE NOCASE,
  PRIMARY KEY (BimReferencia, Numero_Processo, Elemento_Despesa)
);
CREATE INDEX idxAnexo25MovimentoProcesso ON tabAnexo25Movimento (Numero_Processo, Elemento_Despesa);
CREATE INDEX idxAnexo25MovimentoEmpenho ON tabAnexo25Movimento (Numero_Empenho);

CREATE TABLE tabAnexo25PrestacaoContas (
  BimReferencia    TEXT(6) NOT NULL COLLATE NOCASE,
  Numero_Processo  TEXT(20) NOT NULL COLLATE NOCASE,
  Elemento_Despesa TEXT(6) NOT NULL COLLATE NOCASE,
  Seq              INTEGER NOT NULL,
  Data_Prazo       TEXT(10),
  Data_Entrega     TEXT(10),
  Destino          TEXT(50),
  PRIMARY KEY (BimReferencia, Numero_Processo, Elemento_Despesa, Seq)
);
CREATE INDEX idxAnexo25PrestacaoProcesso ON tabAnexo25PrestacaoContas (Numero_Processo, Elemento_Despesa);

CREATE TABLE tabAnexo25BaseLegal (
  codigo    TEXT(2) NOT NULL COLLATE NOCASE PRIMARY KEY,
  descricao TEXT(150)
);

-- Annex XXVI, bank accounts of each bimester.
CREATE TABLE tabAnexo26Extratos (
  BimReferencia   TEXT(6) NOT NULL COLLATE NOCASE,
  Banco           TEXT(3) NOT NULL COLLATE NOCASE,
  Agencia         TEXT(50) NOT NULL COLLATE NOCASE,
  Conta_Corrente  TEXT(50) NOT NULL COLLATE NOCASE,
  Descricao_Conta TEXT(255),
  Titular_Conta   TEXT(255),
  PRIMARY KEY (BimReferencia, Banco, Agencia, Conta_Corrente)
);

-- Banks by their three-digit code.
CREATE TABLE Bancos (
  CodFebraban TEXT(3) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Banco       TEXT(100)
);

-- Annex XXVII, education fund payroll, and its four registers of the same bimester.
CREATE TABLE tabAnexo27Lotacao (
  Codigo        TEXT(10) NOT NULL COLLATE NOCASE,
  Descricao     TEXT(60),
  BimReferencia TEXT(6) NOT NULL COLLATE NOCASE,
  PRIMARY KEY (BimReferencia, Codigo)
);
CREATE INDEX idxAnexo27LotacaoCodigo ON tabAnexo27Lotacao (Codigo);

CREATE TABLE tabAnexo27NivelFuncional (
  Codigo        TEXT(4) NOT NULL COLLATE NOCASE,
  Descricao     TEXT(40),
  BimReferencia TEXT(6) NOT NULL COLLATE NOCASE,
  PRIMARY KEY (BimReferencia, Codigo)
);
CREATE INDEX idxAnexo27NivelFuncionalCodigo ON tabAnexo27NivelFuncional (Codigo);

CREATE TABLE tabAnexo27Cargo (
  Codigo        TEXT(10) NOT NULL COLLATE NOCASE,
  Descricao     TEXT(60),
  CodTipoCargo  TEXT(2) COLLATE NOCASE,
  BimReferencia TEXT(6) NOT NULL COLLATE NOCASE,
  PRIMARY KEY (BimReferencia, Codigo)
);
CREATE INDEX idxAnexo27CargoCodigo ON tabAnexo27Cargo (Codigo);

CREATE TABLE tabAnexo27Pessoal (
  BimReferencia    TEXT(6) NOT NULL COLLATE NOCASE,
  CPF              TEXT(11) NOT NULL COLLATE NOCASE,
  Nome             TEXT(60),
  ID               TEXT(15),
  TituloEleitor    TEXT(15),
  DataNascimento   TEXT(10),
  Sexo             TEXT(1) COLLATE NOCASE,
  CodGrauInstrucao TEXT(2) COLLATE NOCASE,
  PRIMARY KEY (BimReferencia, CPF)
);
CREATE INDEX idxAnexo27PessoalCPF ON tabAnexo27Pessoal (CPF);

-- One row per employment link; idAnexo27 is unique over the whole table. Matricula, CPF and
-- Vinculo are unique within a bimester: the payroll window and the payroll import both refuse a
-- repeat (the import also refuses every line of a link its file repeats). The index below serves
-- those look-ups and stays non-unique, since bodies written before the import checked it may
-- hold repeats that must still open and be submitted.
CREATE TABLE tabAnexo27Movimento (
  idAnexo27            INTEGER NOT NULL PRIMARY KEY,
  BimReferencia        TEXT(6) NOT NULL COLLATE NOCASE,
  Matricula            TEXT(10) COLLATE NOCASE,
  CPF                  TEXT(11) COLLATE NOCASE,
  Vinculo              TEXT(20) COLLATE NOCASE,
  DataAdmissao         TEXT(10),
  DataAfastamento      TEXT(10),
  CodCargo             TEXT(10) COLLATE NOCASE,
  CodNivelFuncional    TEXT(4) COLLATE NOCASE,
  CodLotacao           TEXT(10) COLLATE NOCASE,
  CodFormaIngresso     TEXT(2) COLLATE NOCASE,
  CodFormaAfastamento  TEXT(2) COLLATE NOCASE,
  SituacaoFuncional    TEXT(1) COLLATE NOCASE,
  VencimentoBase       INTEGER,
  TotalOutrasVantagens INTEGER,
  INSS                 INTEGER,
  IRRF                 INTEGER,
  TotalOutrosDescontos INTEGER
);
CREATE INDEX idxAnexo27MovimentoChave ON tabAnexo27Movimento (BimReferencia, Matricula, CPF, Vinculo);
CREATE INDEX idxAnexo27MovimentoCPF ON tabAnexo27Movimento (CPF);
-- A person, position, workplace or level that the payroll of any bimester names is kept.
CREATE INDEX idxAnexo27MovimentoCargo ON tabAnexo27Movimento (CodCargo);
CREATE INDEX idxAnexo27MovimentoNivel ON tabAnexo27Movimento (CodNivelFuncional);
CREATE INDEX idxAnexo27MovimentoLotacao ON tabAnexo27Movimento (CodLotacao);

CREATE TABLE tabAnexo27TipoCargo (
  Codigo    TEXT(2) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Descricao TEXT(100)
);

CREATE TABLE tabAnexo27GrauInstrucao (
  Codigo    TEXT(2) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Descricao TEXT(100)
);

CREATE TABLE tabAnexo27FormaIngresso (
  Codigo    TEXT(2) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Descricao TEXT(100)
);

CREATE TABLE tabAnexo27FormaAfastamento (
  Codigo    TEXT(2) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Descricao TEXT(100)
);
