-- Program database (data.mdb): the catalogue of supervised bodies and the bodies configured
-- in this installation.

-- Codigo is the name of the body's folder under the program folder; Sigla_Lrf the four-
-- character body code whose first letter tells the kind of body.
CREATE TABLE Orgaos (
  Codigo    TEXT(10) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Nome      TEXT(100) NOT NULL COLLATE NOCASE,
  Sigla_Lrf TEXT(4) NOT NULL COLLATE NOCASE UNIQUE
);
CREATE INDEX idxOrgaosNome ON Orgaos (Nome);

-- One row per body configured here; no row means the first run.
CREATE TABLE OrgaosCad (
  Codigo_Lrf  TEXT(4) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Pasta_Dados TEXT(10) NOT NULL COLLATE NOCASE
);
