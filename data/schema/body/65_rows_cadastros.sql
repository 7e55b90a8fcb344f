-- Code lists of the audit registers.

-- Annex XIII: modalities of bids and waivers, and the legal bases of processes and amendments.
INSERT INTO tabAnexo13Modalidade (Codigo, Descricao) VALUES
  ('01', 'Convite'),
  ('02', 'Tomada de Preços'),
  ('03', 'Concorrência'),
  ('04', 'Concurso'),
  ('05', 'Leilão'),
  ('06', 'Pregão Presencial'),
  ('07', 'Pregão Eletrônico'),
  ('08', 'Dispensa de Licitação'),
  ('09', 'Inexigibilidade de Licitação'),
  ('10', 'Concorrência Internacional');

INSERT INTO tabAnexo13BaseLegal (Codigo, Descricao) VALUES
  ('01', 'Lei 8.666/93, art. 22, inciso I - Concorrência'),
  ('02', 'Lei 8.666/93, art. 22, inciso II - Tomada de Preços'),
  ('03', 'Lei 8.666/93, art. 22, inciso III - Convite'),
  ('04', 'Lei 8.666/93, art. 22, inciso IV - Concurso'),
  ('05', 'Lei 8.666/93, art. 22, inciso V - Leilão'),
  ('06', 'Lei 10.520/02 - Pregão'),
  ('07', 'Lei 8.666/93, art. 24, inciso I - Dispensa para obras e serviços de engenharia de pequeno valor'),
  ('08', 'Lei 8.666/93, art. 24, inciso II - Dispensa para outros serviços e compras de pequeno valor'),
  ('09', 'Lei 8.666/93, art. 24, inciso IV - Dispensa nos casos de emergência ou calamidade pública'),
  ('10', 'Lei 8.666/93, art. 24, inciso V - Dispensa por licitação deserta'),
  ('11', 'Lei 8.666/93, art. 24, inciso VIII - Dispensa para aquisição de órgão da Administração Pública'),
  ('12', 'Lei 8.666/93, art. 24, inciso X - Dispensa para compra ou locação de imóvel'),
  ('13', 'Lei 8.666/93, art. 24, inciso XI - Dispensa para contratação de remanescente de obra ou serviço'),
  ('14', 'Lei 8.666/93, art. 24, inciso XIII - Dispensa para contratação de instituição de pesquisa ou ensino'),
  ('15', 'Lei 8.666/93, art. 24, demais incisos - Dispensa de Licitação'),
  ('16', 'Lei 8.666/93, art. 25, inciso I - Inexigibilidade por fornecedor exclusivo'),
  ('17', 'Lei 8.666/93, art. 25, inciso II - Inexigibilidade para serviços técnicos especializados'),
  ('18', 'Lei 8.666/93, art. 25, inciso III - Inexigibilidade para contratação de profissional do setor artístico'),
  ('19', 'Lei 8.666/93, art. 25, caput - Inexigibilidade por inviabilidade de competição'),
  ('20', 'Lei 8.666/93, art. 57 - Prorrogação de prazo de contrato'),
  ('21', 'Lei 8.666/93, art. 65, inciso I - Alteração unilateral do contrato'),
  ('22', 'Lei 8.666/93, art. 65, inciso II - Alteração do contrato por acordo das partes'),
  ('99', 'Outros');

-- Annex XXV: legal bases of cash advances.
INSERT INTO tabAnexo25BaseLegal (codigo, descricao) VALUES
  ('01', 'Lei 4.320/64, arts. 68 e 69 - Regime de Adiantamento'),
  ('02', 'Lei Estadual do Regime de Adiantamento do Estado do Serrania'),
  ('03', 'Decreto Estadual de Suprimento de Fundos do Estado do Serrania'),
  ('04', 'Lei Municipal do Regime de Adiantamento'),
  ('05', 'Decreto Municipal de Suprimento de Fundos'),
  ('06', 'Resolução ou Ato Normativo do Poder ou Órgão'),
  ('99', 'Outros');

-- Annex XXIII: situations of a contracted service.
INSERT INTO tabAnexo23Situacao (Codigo, Descricao) VALUES
  ('1', 'Contratada aguardando OS'),
  ('2', 'Emitida OS e aguardando início'),
  ('3', 'Em andamento normal'),
  ('4', 'Em andamento lento'),
  ('5', 'Paralisada'),
  ('6', 'Concluída'),
  ('7', 'Inacabada');

-- Annex XXVI: banks by their three-digit clearing code.
INSERT INTO Bancos (CodFebraban, Banco) VALUES
  ('001', 'Banco do Brasil S.A.'),
  ('003', 'Banco da Amazônia S.A.'),
  ('004', 'Banco do Nordeste do Brasil S.A.'),
  ('021', 'Banestes S.A. - Banco do Estado do Espírito Santo'),
  ('024', 'Banco de Pernambuco S.A. - Bandepe'),
  ('025', 'Banco Alfa S.A.'),
  ('027', 'Banco do Estado de Santa Catarina S.A.'),
  ('033', 'Banco do Estado de São Paulo S.A. - Banespa'),
  ('036', 'Banco do Estado do Maranhão S.A.'),
  ('037', 'Banco do Estado do Pará S.A.'),
  ('041', 'Banco do Estado do Rio Grande do Sul S.A.'),
  ('047', 'Banco do Estado de Sergipe S.A.'),
  ('070', 'BRB - Banco de Brasília S.A.'),
  ('104', 'Caixa Econômica Federal'),
  ('151', 'Banco Nossa Caixa S.A.'),
  ('184', 'Banco Itaú BBA S.A.'),
  ('231', 'Banco Boavista S.A.'),
  ('237', 'Banco Bradesco S.A.'),
  ('244', 'Banco Cidade S.A.'),
  ('275', 'Banco ABN AMRO S.A.'),
  ('341', 'Banco Itaú S.A.'),
  ('347', 'Banco Sudameris Brasil S.A.'),
  ('353', 'Banco Santander Brasil S.A.'),
  ('356', 'Banco ABN AMRO Real S.A.'),
  ('389', 'Banco Mercantil do Brasil S.A.'),
  ('399', 'HSBC Bank Brasil S.A. - Banco Múltiplo'),
  ('409', 'Unibanco - União de Bancos Brasileiros S.A.'),
  ('422', 'Banco Safra S.A.'),
  ('453', 'Banco Rural S.A.'),
  ('479', 'Banco BankBoston S.A.'),
  ('633', 'Banco Rendimento S.A.'),
  ('745', 'Banco Citibank S.A.'),
  ('748', 'Banco Cooperativo Sicredi S.A.'),
  ('756', 'Banco Cooperativo do Brasil S.A. - Bancoob');

-- Annex XXVII: kinds of position, levels of education, forms of entry and of leave.
INSERT INTO tabAnexo27TipoCargo (Codigo, Descricao) VALUES
  ('01', 'Magistério - Docência'),
  ('02', 'Magistério - Suporte Pedagógico (Direção, Coordenação, Supervisão, Orientação)'),
  ('03', 'Magistério - Cargo em Comissão'),
  ('04', 'Apoio Técnico e Administrativo'),
  ('05', 'Contratado por Tempo Determinado');

INSERT INTO tabAnexo27GrauInstrucao (Codigo, Descricao) VALUES
  ('01', 'Ensino Fundamental Incompleto'),
  ('02', 'Ensino Fundamental Completo'),
  ('03', 'Ensino Médio Incompleto'),
  ('04', 'Ensino Médio Completo - Magistério'),
  ('05', 'Ensino Médio Completo - Outras Habilitações'),
  ('06', 'Ensino Superior Incompleto'),
  ('07', 'Ensino Superior Completo - Licenciatura Curta'),
  ('08', 'Ensino Superior Completo - Licenciatura Plena'),
  ('09', 'Ensino Superior Completo - Outras Graduações'),
  ('10', 'Especialização'),
  ('11', 'Mestrado'),
  ('12', 'Doutorado');

INSERT INTO tabAnexo27FormaIngresso (Codigo, Descricao) VALUES
  ('01', 'Concurso Público'),
  ('02', 'Contratação por Tempo Determinado'),
  ('03', 'Nomeação para Cargo em Comissão'),
  ('04', 'Cessão de Outro Órgão'),
  ('05', 'Reversão'),
  ('06', 'Reintegração'),
  ('07', 'Aproveitamento'),
  ('08', 'Transferência'),
  ('99', 'Outras Formas de Ingresso');

INSERT INTO tabAnexo27FormaAfastamento (Codigo, Descricao) VALUES
  ('01', 'Licença para Tratamento de Saúde'),
  ('02', 'Licença à Gestante'),
  ('03', 'Licença para Tratar de Interesses Particulares'),
  ('04', 'Licença-Prêmio'),
  ('05', 'Cessão a Outro Órgão'),
  ('06', 'Afastamento para Exercício de Mandato Eletivo'),
  ('07', 'Afastamento para Estudo ou Capacitação'),
  ('08', 'Aposentadoria'),
  ('09', 'Exoneração ou Demissão'),
  ('10', 'Falecimento'),
  ('99', 'Outras Formas de Afastamento');
