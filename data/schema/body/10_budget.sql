-- Budget execution statements: annex I (revenue and expense), annex II (expense by function)
-- and annexes III to X, with their code and line catalogues.

-- Annex I revenue: one row per revenue code and bimester. Codes beginning with 9 are
-- deductions and carry negative amounts.
CREATE TABLE tabReceitaMovimento (
  BimReferencia           TEXT(6) NOT NULL COLLATE NOCASE,
  Codigo_tabReceitaCodigo TEXT(8) NOT NULL COLLATE NOCASE,
  ValorPrevistoInicial    INTEGER,
  ValorPrevistoAtualizado INTEGER,
  ValorRealizadoBimestre  INTEGER,
  ValorRealizadoExercicio INTEGER,
  PRIMARY KEY (BimReferencia, Codigo_tabReceitaCodigo)
);
CREATE INDEX idxReceitaMovimentoCodigo ON tabReceitaMovimento (Codigo_tabReceitaCodigo);

-- Revenue chart. A movement line (IndRecebeMovimento 1) takes values; an aggregate line (0)
-- sums the movement lines whose code begins with its grupo_stn. competencia: 'EM' both
-- spheres, 'M' municipal, 'E' state.
CREATE TABLE tabReceitaCodigoNovo (
  codigo             TEXT(8) NOT NULL COLLATE NOCASE PRIMARY KEY,
  IndRecebeMovimento INTEGER NOT NULL DEFAULT 0,
  Descricao          TEXT(150),
  grupo_stn          TEXT(8) COLLATE NOCASE,
  competencia        TEXT(2) NOT NULL COLLATE NOCASE
);

-- Annex I expense: one row per economic expense code (category, group, modality, element)
-- and bimester.
CREATE TABLE tabDespesaMovimento (
  BimReferencia                        TEXT(6) NOT NULL COLLATE NOCASE,
  Codigo_tabDespesaCategoriaEconomica  TEXT(1) NOT NULL COLLATE NOCASE,
  Codigo_tabDespesaGrupoDespesa        TEXT(1) NOT NULL COLLATE NOCASE,
  Codigo_tabDespesaModalidadeAplicacao TEXT(2) NOT NULL COLLATE NOCASE,
  Codigo_tabDespesaElementoDespesa     TEXT(2) NOT NULL COLLATE NOCASE,
  ValorDotInicial                      INTEGER,
  ValorDotAtualizada                   INTEGER,
  ValorEmpBimestre                     INTEGER,
  ValorEmpExercicio                    INTEGER,
  ValorLiqBimestre                     INTEGER,
  ValorLiqExercicio                    INTEGER,
  PRIMARY KEY (BimReferencia, Codigo_tabDespesaCategoriaEconomica, Codigo_tabDespesaGrupoDespesa,
               Codigo_tabDespesaModalidadeAplicacao, Codigo_tabDespesaElementoDespesa)
);
CREATE INDEX idxDespesaMovimentoCodigo ON tabDespesaMovimento (
  Codigo_tabDespesaCategoriaEconomica, Codigo_tabDespesaGrupoDespesa,
  Codigo_tabDespesaModalidadeAplicacao, Codigo_tabDespesaElementoDespesa);

-- The four parts of the economic expense code.
CREATE TABLE tabDespesaCategoriaEconomica (
  Codigo    TEXT(1) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Descricao TEXT(100)
);

CREATE TABLE tabDespesaGrupoDespesa (
  Codigo                              TEXT(1) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Descricao                           TEXT(100),
  Codigo_tabDespesaCategoriaEconomica TEXT(1) NOT NULL COLLATE NOCASE
);
CREATE INDEX idxDespesaGrupoCategoria ON tabDespesaGrupoDespesa (Codigo_tabDespesaCategoriaEconomica);

CREATE TABLE tabDespesaModalidadeAplicacao (
  Codigo    TEXT(2) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Descricao TEXT(100)
);

CREATE TABLE tabDespesaElementoDespesa (
  Codigo    TEXT(2) NOT NULL COLLATE NOCASE PRIMARY KEY,
  descricao TEXT(100)
);

-- Annex II: one row per function, sub-function and bimester.
CREATE TABLE tabDespFuncMovimento (
  BimReferencia               TEXT(6) NOT NULL COLLATE NOCASE,
  Codigo_tabDespFuncFuncao    TEXT(2) NOT NULL COLLATE NOCASE,
  Codigo_tabDespFuncSubFuncao TEXT(3) NOT NULL COLLATE NOCASE,
  ValorDotInicial             INTEGER,
  ValorDotAtualizada          INTEGER,
  ValorEmpBimestre            INTEGER,
  ValorEmpExercicio           INTEGER,
  ValorLiqBimestre            INTEGER,
  ValorLiqExercicio           INTEGER,
  PRIMARY KEY (BimReferencia, Codigo_tabDespFuncFuncao, Codigo_tabDespFuncSubFuncao)
);
CREATE INDEX idxDespFuncMovimentoCodigo ON tabDespFuncMovimento (Codigo_tabDespFuncFuncao, Codigo_tabDespFuncSubFuncao);

CREATE TABLE tabDespFuncFuncao (
  codigo    TEXT(2) NOT NULL COLLATE NOCASE PRIMARY KEY,
  descricao TEXT(100)
);

CREATE TABLE tabDespFuncSubFuncao (
  codigo    TEXT(3) NOT NULL COLLATE NOCASE PRIMARY KEY,
  descricao TEXT(100)
);

-- Annex III, net current revenue. No period column: AnoMes is a month (MMYYYY), 'TOT' or
-- 'PA' followed by the bimester. The net current revenue of bimester bb is campo '3',
-- AnoMes 'TOTbb'.
CREATE TABLE tabAnexo03Movimento (
  campo  TEXT(5) NOT NULL COLLATE NOCASE,
  AnoMes TEXT(6) NOT NULL COLLATE NOCASE,
  valor  INTEGER,
  PRIMARY KEY (campo, AnoMes)
);
CREATE INDEX idxAnexo03MovimentoAnoMes ON tabAnexo03Movimento (AnoMes);

-- Lines of annex III, ordered as text so that each group line precedes its sub-lines.
-- esfera: 'EM' both spheres, 'M' municipal, 'E' state.
CREATE TABLE tabAnexo03Campos (
  campo     TEXT(5) NOT NULL COLLATE NOCASE PRIMARY KEY,
  descricao TEXT(150),
  grupo     INTEGER NOT NULL DEFAULT 0,
  esfera    TEXT(2) NOT NULL COLLATE NOCASE
);

-- Annex IV, own pension scheme: lines 1 to 38, result 39, balances 40 to 43.
CREATE TABLE tabAnexo04Movimento (
  BimReferencia        TEXT(6) NOT NULL COLLATE NOCASE,
  Campo                INTEGER NOT NULL,
  Inicial              INTEGER,
  Atualizada           INTEGER,
  NoBimestre           INTEGER,
  ateoBimestre         INTEGER,
  ateoBimestreAnterior INTEGER,
  PRIMARY KEY (BimReferencia, Campo)
);

CREATE TABLE tabAnexo04Campos (
  Campo     INTEGER NOT NULL PRIMARY KEY,
  Descricao TEXT(150)
);

-- Annex V, nominal result. BimAtual defaults to 0 because the carry-over of the first
-- opening writes the other columns only.
CREATE TABLE tabAnexo05Movimento (
  BimReferencia      TEXT(6) NOT NULL COLLATE NOCASE,
  Campo              INTEGER NOT NULL,
  Em31DezAnoAnterior INTEGER,
  BimAnterior        INTEGER,
  BimAtual           INTEGER DEFAULT 0,
  PRIMARY KEY (BimReferencia, Campo)
);

CREATE TABLE tabAnexo05Campos (
  Campo     INTEGER NOT NULL PRIMARY KEY,
  Descricao TEXT(150)
);

-- Annex VI, primary result: lines 1 to 37 and 39.
CREATE TABLE tabAnexo06Movimento (
  BimReferencia     TEXT(6) NOT NULL COLLATE NOCASE,
  Campo             INTEGER NOT NULL,
  atualizada        INTEGER,
  NoBimestre        INTEGER,
  ateBimAnoAtual    INTEGER,
  ateBimAnoAnterior INTEGER,
  PRIMARY KEY (BimReferencia, Campo)
);

CREATE TABLE tabAnexo06Campos (
  campo     INTEGER NOT NULL PRIMARY KEY,
  Descricao TEXT(150)
);

-- Annex VII, unpaid commitments by branch of power; Seq runs over the whole table.
CREATE TABLE tabAnexo07Movimento (
  BimReferencia        TEXT(6) NOT NULL COLLATE NOCASE,
  Codigo_Poder         TEXT(1) COLLATE NOCASE,
  Orgao                TEXT(50),
  Seq                  INTEGER NOT NULL,
  RPPInscritosExercAnt INTEGER,
  RPPInscritosExercRef INTEGER,
  RPPCancelados        INTEGER,
  RPPPagos             INTEGER,
  RPPAPagar            INTEGER,
  RPNPInscritos        INTEGER,
  RPNPCancelados       INTEGER,
  RPNPPagos            INTEGER,
  RPNPAPagar           INTEGER,
  PRIMARY KEY (BimReferencia, Seq)
);

CREATE TABLE tabAnexo07Poderes (
  Codigo    TEXT(1) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Descricao TEXT(50)
);

-- Annex VIII, credit operations against capital expense: lines 1 to 5.
CREATE TABLE tabAnexo08Movimento (
  BimReferencia TEXT(6) NOT NULL COLLATE NOCASE,
  Campo         INTEGER NOT NULL,
  Atualizada    INTEGER,
  NoBimestre    INTEGER,
  AteBimAtual   INTEGER,
  Saldo         INTEGER,
  PRIMARY KEY (BimReferencia, Campo)
);

CREATE TABLE tabAnexo08Campos (
  Campo     INTEGER NOT NULL PRIMARY KEY,
  Descricao TEXT(150)
);

-- Annex IX, actuarial projection; seq runs within the bimester. The shares of the gross
-- domestic product are kept in the money scale (two decimals).
CREATE TABLE tabAnexo09Movimento (
  BimReferencia       TEXT(6) NOT NULL COLLATE NOCASE,
  seq                 INTEGER NOT NULL,
  Exercicio           TEXT(10),
  RecValor            INTEGER,
  RecPercentPIB       INTEGER,
  DespValor           INTEGER,
  DespPercentPIB      INTEGER,
  ResultadoValor      INTEGER,
  ResultadoPercentPIB INTEGER,
  PRIMARY KEY (BimReferencia, seq)
);

-- Annex X, sale of assets: lines 1 to 8.
CREATE TABLE tabAnexo10Movimento (
  BimReferencia TEXT(6) NOT NULL COLLATE NOCASE,
  Campo         INTEGER NOT NULL,
  ACE           INTEGER,
  BDF           INTEGER,
  Saldo         INTEGER,
  PRIMARY KEY (BimReferencia, Campo)
);

-- TipoCampo: 1 revenue lines, 2 expense lines, 3 the balance line.
CREATE TABLE tabAnexo10Campos (
  Campo     INTEGER NOT NULL PRIMARY KEY,
  TipoCampo INTEGER NOT NULL,
  Descricao TEXT(150)
);
