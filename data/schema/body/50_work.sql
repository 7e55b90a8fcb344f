-- Work tables of the submission and the reports, emptied and refilled each time their
-- report is asked for.

-- Problems found by the submission checks, for the printed list.
CREATE TABLE tabProblemas (
  Anexo     TEXT(255),
  Descricao TEXT(255),
  Solucao   TEXT(255)
);

-- One key figure per annex due, as the summary report shows it.
CREATE TABLE tabResumo (
  BimReferencia TEXT(6) COLLATE NOCASE,
  Anexo         TEXT(100),
  Valor1        TEXT(30)
);

-- Annex III report: the twelve months ending with the chosen bimester (m12 its last month).
CREATE TABLE tabAnexo03Temp (
  Campo     TEXT(5) COLLATE NOCASE,
  Descricao TEXT(150),
  m1        INTEGER,
  m2        INTEGER,
  m3        INTEGER,
  m4        INTEGER,
  m5        INTEGER,
  m6        INTEGER,
  m7        INTEGER,
  m8        INTEGER,
  m9        INTEGER,
  m10       INTEGER,
  m11       INTEGER,
  m12       INTEGER,
  PA        INTEGER
);

-- Annex XXII-B report; group headings fill the first three columns only. Perc_Sobre_RCL is
-- a plain percentage.
CREATE TABLE tabAnexo22bTemp (
  BimReferencia   TEXT(6) COLLATE NOCASE,
  Campo_Numero    INTEGER,
  Campo_Descricao TEXT(255),
  Valor           INTEGER,
  Perc_Sobre_RCL  REAL
);

-- Annex I revenue report, synthetic model: one row per chart line with a group code.
-- BimReferencia holds the period bimester first (BBYYYY).
CREATE TABLE tabReceitaTemp (
  BimReferencia      TEXT(6) COLLATE NOCASE,
  Grupo              TEXT(8) COLLATE NOCASE,
  Descricao          TEXT(200),
  PrevisaoInicial    INTEGER,
  PrevisaoAtualizada INTEGER,
  RecRel_NoBimestre  INTEGER,
  RecRel_AteoBim     INTEGER
);
