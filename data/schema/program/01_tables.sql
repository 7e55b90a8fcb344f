-- Program database data.mdb: the catalogue of supervised bodies and the bodies configured here.
CREATE TABLE Orgaos (
  Codigo     TEXT(10) NOT NULL COLLATE NOCASE PRIMARY KEY, -- folder name of the body
  Nome       TEXT(100) NOT NULL,
  Sigla_Lrf  TEXT(4) NOT NULL COLLATE NOCASE UNIQUE         -- body code
);
CREATE INDEX idxOrgaosNome ON Orgaos (Nome);

CREATE TABLE OrgaosCad (
  Codigo_Lrf  TEXT(4) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Pasta_Dados TEXT(10) NOT NULL COLLATE NOCASE
);
