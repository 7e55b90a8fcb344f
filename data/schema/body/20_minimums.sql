-- Constitutional minimum statements: annex XI (teaching) and annex XII (health).

-- Annex XI: municipal layout rows 1 to 49, state layout rows 1 to 55. Percentual is a plain
-- percentage.
CREATE TABLE tabAnexo11Movimento (
  BimReferencia TEXT(6) NOT NULL COLLATE NOCASE,
  Campo         INTEGER NOT NULL,
  Inicial       INTEGER,
  Atualizada    INTEGER,
  NoBimestre    INTEGER,
  ateoBimestre  INTEGER,
  Percentual    REAL,
  PRIMARY KEY (BimReferencia, Campo)
);
-- Sums of a row over the earlier bimesters of the year.
CREATE INDEX idxAnexo11MovimentoCampo ON tabAnexo11Movimento (Campo, BimReferencia);

-- Row catalogues of annex XI. grupo 1 marks a row that takes values, 0 a total row.
CREATE TABLE tabAnexo11Campos (
  campo     INTEGER NOT NULL PRIMARY KEY,
  grupo     INTEGER NOT NULL DEFAULT 0,
  descricao TEXT(255)
);

CREATE TABLE tabAnexo11MunCampos (
  campo     INTEGER NOT NULL PRIMARY KEY,
  grupo     INTEGER NOT NULL DEFAULT 0,
  descricao TEXT(255)
);

-- Annex XII: state layout rows 1 to 44, municipal layout rows 1 to 46. porcentagem is a
-- plain percentage.
CREATE TABLE tabAnexo12Movimento (
  BimReferencia TEXT(6) NOT NULL COLLATE NOCASE,
  Campo         INTEGER NOT NULL,
  previsao      INTEGER,
  ateoBimestre  INTEGER,
  porcentagem   REAL,
  PRIMARY KEY (BimReferencia, Campo)
);

-- Yearly minimum schedule: Minimo '1' the percentages applied, '2' the minimum to apply.
CREATE TABLE tabAnexo12EvolucaoMovimento (
  BimReferencia TEXT(6) NOT NULL COLLATE NOCASE,
  Minimo        TEXT(1) NOT NULL COLLATE NOCASE,
  "2000"        REAL,
  "2001"        REAL,
  "2002"        REAL,
  "2003"        REAL,
  "2004"        REAL,
  PRIMARY KEY (BimReferencia, Minimo)
);

-- Row numbers 1 to 46 of both layouts, with the caption of each layout.
CREATE TABLE tabAnexo12Campos (
  Campo        INTEGER NOT NULL PRIMARY KEY,
  Descricao    TEXT(255),
  DescricaoMun TEXT(255)
);
