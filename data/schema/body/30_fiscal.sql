-- Fiscal management and summary statements: annexes XV to XX, XXII-A and XXII-B.

-- Annex XV, personnel expense: 25 lines per bimester. Line 14, a percentage, is kept in the
-- money scale like the amounts.
CREATE TABLE tabAnexo15Movimento (
  BimReferencia TEXT(6) NOT NULL COLLATE NOCASE,
  Campo         INTEGER NOT NULL,
  Ult12Mes      INTEGER,
  PRIMARY KEY (BimReferencia, Campo)
);

-- Captions of the lines; the window rewrites those of lines 15 and 16 by kind of body.
CREATE TABLE tabAnexo15Campos (
  Campo     INTEGER NOT NULL PRIMARY KEY,
  Descricao TEXT(255)
);

-- Annex XVI, consolidated net debt: 25 lines; lines 23 and 24 are percentages in the money
-- scale. The semester layout leaves SaldoAte3Quad empty.
CREATE TABLE tabAnexo16Movimento (
  BimReferencia TEXT(6) NOT NULL COLLATE NOCASE,
  Campo         INTEGER NOT NULL,
  SaldoExercAnt INTEGER,
  SaldoAte1Quad INTEGER,
  SaldoAte2Quad INTEGER,
  SaldoAte3Quad INTEGER,
  PRIMARY KEY (BimReferencia, Campo)
);

CREATE TABLE tabAnexo16Campos (
  campo     INTEGER NOT NULL PRIMARY KEY,
  Descricao TEXT(150)
);

-- Annex XVII, guarantees: 17 rows; row 9 is a percentage in the money scale.
CREATE TABLE tabAnexo17Movimento (
  BimReferencia TEXT(6) NOT NULL COLLATE NOCASE,
  Campo         INTEGER NOT NULL,
  SaldoAnterior INTEGER,
  AteQuadri1    INTEGER,
  AteQuadri2    INTEGER,
  AteQuadri3    INTEGER,
  PRIMARY KEY (BimReferencia, Campo)
);

-- TipoCampo: 1 guarantee rows 1 to 10, 2 counter-guarantee rows 11 to 17.
CREATE TABLE tabAnexo17Campos (
  Campo     INTEGER NOT NULL PRIMARY KEY,
  TipoCampo INTEGER NOT NULL,
  Descricao TEXT(150)
);

-- Annex XVIII, credit operations: 10 rows; rows 7 and 8 are percentages in the money scale.
CREATE TABLE tabAnexo18Movimento (
  BimReferencia   TEXT(6) NOT NULL COLLATE NOCASE,
  Campo           INTEGER NOT NULL,
  AteQuadrimestre INTEGER,
  PRIMARY KEY (BimReferencia, Campo)
);

CREATE TABLE tabAnexo18Campos (
  campo     INTEGER NOT NULL PRIMARY KEY,
  Descricao TEXT(150)
);

-- Annex XIX, cash availability: 33 rows.
CREATE TABLE tabAnexo19Movimento (
  BimReferencia TEXT(6) NOT NULL COLLATE NOCASE,
  Campo         INTEGER NOT NULL,
  Valor         INTEGER,
  PRIMARY KEY (BimReferencia, Campo)
);

CREATE TABLE tabAnexo19Campos (
  campo     INTEGER NOT NULL PRIMARY KEY,
  Descricao TEXT(150)
);

-- Annex XX, unpaid commitments by administration type; Seq runs within the bimester and type.
CREATE TABLE tabAnexo20Movimento (
  BimReferencia         TEXT(6) NOT NULL COLLATE NOCASE,
  Seq                   INTEGER NOT NULL,
  Codigo_Adm            TEXT(2) NOT NULL COLLATE NOCASE,
  Orgao                 TEXT(50),
  Exercicios_Anteriores INTEGER,
  Exercicio_Atual       INTEGER,
  Exercicio_Atual_NP    INTEGER,
  Suficiencia           INTEGER,
  Nao_Inscritos         INTEGER,
  PRIMARY KEY (BimReferencia, Codigo_Adm, Seq)
);

CREATE TABLE tabAnexo20Adm (
  Codigo    TEXT(2) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Descricao TEXT(100)
);

-- Annex XXII-A: the typed balances of previous years, one row per bimester.
CREATE TABLE tabAnexo22aMovimento (
  BimReferencia            TEXT(6) NOT NULL COLLATE NOCASE PRIMARY KEY,
  SaldoExercicioAnteNoBim  INTEGER,
  SaldoExercicioAnteAteBim INTEGER
);

-- Annex XXII-A staging row for the report: every figure the window shows, in the money scale,
-- in columns named by number (section digit, then the cell within the section).
CREATE TABLE tabAnexo22aTemp (
  bimreferencia TEXT(6) NOT NULL COLLATE NOCASE PRIMARY KEY,
  "11" INTEGER, "12" INTEGER, "13" INTEGER, "14" INTEGER, "15" INTEGER, "16" INTEGER, "17" INTEGER, "18" INTEGER,
  "21" INTEGER, "22" INTEGER, "23" INTEGER, "24" INTEGER, "25" INTEGER, "26" INTEGER, "27" INTEGER, "28" INTEGER,
  "31" INTEGER, "32" INTEGER, "33" INTEGER, "34" INTEGER,
  "41" INTEGER,
  "51" INTEGER, "52" INTEGER, "53" INTEGER, "54" INTEGER, "55" INTEGER, "56" INTEGER,
  "61" INTEGER, "62" INTEGER, "63" INTEGER, "64" INTEGER, "65" INTEGER, "66" INTEGER,
  "71" INTEGER, "72" INTEGER, "73" INTEGER, "74" INTEGER, "75" INTEGER, "76" INTEGER, "77" INTEGER, "78" INTEGER,
  "79" INTEGER, "710" INTEGER, "711" INTEGER, "712" INTEGER, "713" INTEGER, "714" INTEGER, "715" INTEGER,
  "716" INTEGER, "717" INTEGER, "718" INTEGER, "719" INTEGER, "720" INTEGER, "721" INTEGER, "722" INTEGER,
  "723" INTEGER, "724" INTEGER, "725" INTEGER, "726" INTEGER, "727" INTEGER, "728" INTEGER, "729" INTEGER,
  "730" INTEGER, "731" INTEGER, "732" INTEGER, "733" INTEGER, "734" INTEGER, "735" INTEGER, "736" INTEGER,
  "737" INTEGER, "738" INTEGER, "739" INTEGER, "740" INTEGER, "741" INTEGER, "742" INTEGER, "743" INTEGER,
  "744" INTEGER,
  "81" INTEGER, "82" INTEGER, "83" INTEGER, "84" INTEGER, "85" INTEGER, "86" INTEGER,
  "91" INTEGER, "92" INTEGER, "93" INTEGER, "94" INTEGER,
  "101" INTEGER, "102" INTEGER, "103" INTEGER, "104" INTEGER, "105" INTEGER, "106" INTEGER, "107" INTEGER,
  "108" INTEGER, "109" INTEGER, "1010" INTEGER, "1011" INTEGER, "1012" INTEGER,
  "111" INTEGER, "112" INTEGER, "113" INTEGER, "114" INTEGER,
  "121" INTEGER, "122" INTEGER, "123" INTEGER
);

-- Annex XXII (previous layout of the summary, carried from the previous year's installation
-- by the migration only).
CREATE TABLE tabAnexo22Movimento (
  BimReferencia TEXT(6) NOT NULL COLLATE NOCASE,
  Campo         INTEGER NOT NULL,
  Valor         INTEGER,
  PRIMARY KEY (BimReferencia, Campo)
);

-- Annex XXII-B, statement of the legal limits: lines 1 to N without gaps; Grupo marks a
-- heading, which carries no values.
CREATE TABLE tabAnexo22bCampos (
  Campo     INTEGER NOT NULL PRIMARY KEY,
  descricao TEXT(255),
  Grupo     INTEGER NOT NULL DEFAULT 0
);

-- Percent is the line's share of the net current revenue, in the money scale.
CREATE TABLE tabAnexo22bMovimento (
  BimReferencia TEXT(6) NOT NULL COLLATE NOCASE,
  Campo         INTEGER NOT NULL,
  Valor         INTEGER,
  Percent       INTEGER,
  PRIMARY KEY (BimReferencia, Campo)
);
