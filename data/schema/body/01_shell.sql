-- Body database (Kova.mdb): configuration, periods, users and the catalogues that decide which
-- annexes are due. Conventions for every file of this folder:
--   * text keys and codes compare without regard to case (COLLATE NOCASE);
--   * money is INTEGER in ten-thousandths (1,00 is stored as 10000);
--   * dates are ISO text YYYY-MM-DD; yes/no flags are INTEGER 0/1;
--   * percentages that the statements handle as money are INTEGER in the same scale,
--     those kept as plain numbers are REAL;
--   * column order is binding: the export database and other installations read tables
--     column by column.

-- The body's single key row.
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
  UF                    TEXT(2) COLLATE NOCASE
);

-- Bimesters of the body: ABERTO, FECHADO or REABERTO.
CREATE TABLE tabControleMovimento (
  BimReferencia    TEXT(6) NOT NULL COLLATE NOCASE PRIMARY KEY,
  DataAbertura     TEXT(10),
  DataFechamento   TEXT(10),
  DataReabertura   TEXT(10),
  Situacao         TEXT(10) NOT NULL COLLATE NOCASE,
  MotivoReabertura TEXT
);

-- The three responsible persons, one row per bimester each.
CREATE TABLE tabResponsavelInformacao (
  BimReferencia TEXT(6) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Nome          TEXT(100),
  CPF           TEXT(11) COLLATE NOCASE,
  Funcao        TEXT(50),
  ID            TEXT(20),
  Email         TEXT(100),
  Telefone      TEXT(20),
  Celular       TEXT(20),
  Logradouro    TEXT(100),
  Complemento   TEXT(50),
  CEP           TEXT(10),
  Bairro        TEXT(50),
  Cidade        TEXT(50),
  UF            TEXT(2) COLLATE NOCASE
);

CREATE TABLE tabResponsavelPreenchimento (
  BimReferencia TEXT(6) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Nome          TEXT(100),
  CPF           TEXT(11) COLLATE NOCASE,
  Funcao        TEXT(50),
  ID            TEXT(20),
  Email         TEXT(100),
  Telefone      TEXT(20),
  Celular       TEXT(20),
  Logradouro    TEXT(100),
  Complemento   TEXT(50),
  CEP           TEXT(10),
  Bairro        TEXT(50),
  Cidade        TEXT(50),
  UF            TEXT(2) COLLATE NOCASE
);

CREATE TABLE tabResponsavelContabilidade (
  BimReferencia   TEXT(6) NOT NULL COLLATE NOCASE PRIMARY KEY,
  CPF             TEXT(11) COLLATE NOCASE,
  Nome            TEXT(100),
  Profissao       TEXT(50),
  RG              TEXT(20),
  Email           TEXT(100),
  Telefone        TEXT(20),
  Celular         TEXT(20),
  Data_Nascimento TEXT(10),
  Estado_Civil    TEXT(30),
  Logradouro      TEXT(100),
  Complemento     TEXT(50),
  CEP             TEXT(10),
  Bairro          TEXT(50),
  Cidade          TEXT(50),
  UF              TEXT(2) COLLATE NOCASE
);

-- Users, groups and the permission codes P00 to P06. Senha holds an Argon2id string.
CREATE TABLE tabUsuarios (
  Codigo           TEXT(3) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Nome             TEXT(50),
  Username         TEXT(10) NOT NULL COLLATE NOCASE,
  Senha            TEXT(128),
  Codigo_tabGrupos TEXT(2) COLLATE NOCASE
);
CREATE UNIQUE INDEX idxUsuariosUsername ON tabUsuarios (Username);

CREATE TABLE tabGrupos (
  Codigo     TEXT(2) NOT NULL COLLATE NOCASE PRIMARY KEY,
  Descricao  TEXT(50),
  Permissoes TEXT(100)
);

CREATE TABLE tabPermissoes (
  codigo    TEXT(3) NOT NULL COLLATE NOCASE PRIMARY KEY,
  descricao TEXT(100)
);

-- Catalogue of bodies: TipoMenu is the kind of body, Esfera 'E' (state) or 'M' (municipal).
CREATE TABLE tabOrgaos (
  Codigo    TEXT(4) NOT NULL COLLATE NOCASE PRIMARY KEY,
  TipoMenu  TEXT(1) COLLATE NOCASE,
  descricao TEXT(100),
  Esfera    TEXT(1) COLLATE NOCASE
);

-- Due schedule: the first two characters of Anexo are the annex slot (01 to 28); bimestre
-- lists the digits of the bimesters in which that slot is due for the kind of body.
CREATE TABLE tabMenu (
  TipoMenu TEXT(1) NOT NULL COLLATE NOCASE,
  Anexo    TEXT(3) NOT NULL COLLATE NOCASE,
  bimestre TEXT(6),
  PRIMARY KEY (TipoMenu, Anexo)
);

-- Titles of the 28 annex slots, each beginning with its two-digit slot.
CREATE TABLE tabIndice (
  Anexo     TEXT(2) NOT NULL COLLATE NOCASE PRIMARY KEY,
  descricao TEXT(150)
);

-- Texts of the import check codes.
CREATE TABLE tabMensagem (
  codigo    INTEGER NOT NULL PRIMARY KEY,
  descricao TEXT(255)
);
