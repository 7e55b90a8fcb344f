-- Body database: key row, periods, catalogue of bodies, due schedule, annex titles, messages.
CREATE TABLE tabChave (
  Codigo_tabOrgaos      TEXT(4) COLLATE NOCASE,
  VersaoAtualAplicativo TEXT(10),
  RevisaoAtual          TEXT(3),
  CGC                   TEXT(14),
  Logradouro            TEXT(100),
  Complemento           TEXT(50),
  CEP                   TEXT(10),
  Bairro                TEXT(50),
  Cidade                TEXT(50),
  UF                    TEXT(2)
);

CREATE TABLE tabControleMovimento (
  BimReferencia    TEXT(6) NOT NULL COLLATE NOCASE PRIMARY KEY,
  DataAbertura     TEXT,
  DataFechamento   TEXT,
  DataReabertura   TEXT,
  Situacao         TEXT(10) NOT NULL COLLATE NOCASE,
  MotivoReabertura TEXT
);

CREATE TABLE tabOrgaos (
  Codigo    TEXT(4) NOT NULL COLLATE NOCASE PRIMARY KEY,
  TipoMenu  TEXT(1) COLLATE NOCASE,
  descricao TEXT(100),
  Esfera    TEXT(1) COLLATE NOCASE
);

CREATE TABLE tabMenu (
  TipoMenu  TEXT(1) NOT NULL COLLATE NOCASE,
  Anexo     TEXT(3) NOT NULL COLLATE NOCASE,
  bimestre  TEXT(6),
  PRIMARY KEY (TipoMenu, Anexo)
);

CREATE TABLE tabIndice (
  Anexo     TEXT(2) NOT NULL COLLATE NOCASE PRIMARY KEY,
  descricao TEXT(150)
);

CREATE TABLE tabMensagem (
  codigo    INTEGER NOT NULL PRIMARY KEY,
  descricao TEXT(255)
);
