-- Rows of the shell's catalogues, shipped in the template.

INSERT INTO tabPermissoes (codigo, descricao) VALUES
  ('P00', 'Permissão Total'),
  ('P01', 'Cadastro de Usuários e Grupos de Administração'),
  ('P02', 'Controle de Movimento'),
  ('P03', 'Registro das Informações dos Anexos'),
  ('P04', 'Geração do Disquete para o VKT'),
  ('P05', 'Emissão de Relatórios'),
  ('P06', 'Importação de Dados');

-- Group 01 holds every right; the first user belongs to it. Its password is the Argon2id
-- string of the build setting KOVA_ADMIN_PASSWORD.
INSERT INTO tabGrupos (Codigo, Descricao, Permissoes) VALUES
  ('01', 'Administradores do Sistema', 'P00;');

INSERT INTO tabUsuarios (Codigo, Nome, Username, Senha, Codigo_tabGrupos) VALUES
  ('001', 'Administrador do Sistema', 'ADMIN', '@ADMIN_PASSWORD_HASH@', '01');

-- Kinds of body (TipoMenu) and the rhythm of their statements:
--   A municipal government of 50,000 inhabitants or more: fiscal management by quadrimester
--   B municipal chamber of such a municipality: quadrimester
--   C municipal government of fewer than 50,000 inhabitants: semester
--   D municipal chamber of such a municipality: semester
--   F the state government (executive)
--   G other state organs, without a personnel limit of their own
--   H public prosecution, I judiciary, J state legislative (assembly and audit court)
-- Esfera: 'E' state, 'M' municipal. The codes are those of Orgaos in the program database.
INSERT INTO tabOrgaos (Codigo, TipoMenu, descricao, Esfera) VALUES
('G001', 'F', 'GOVERNO DO ESTADO DO SERRANIA', 'E'),
('L001', 'J', 'ASSEMBLEIA LEGISLATIVA DO ESTADO DO SERRANIA', 'E'),
('L002', 'J', 'KAVANTA DO SERRANIA', 'E'),
('J001', 'I', 'TRIBUNAL DE JUSTIÇA DO ESTADO DO SERRANIA', 'E'),
('J002', 'I', 'TRIBUNAL DE JUSTIÇA MILITAR DO ESTADO DO SERRANIA', 'E'),
('D001', 'G', 'DEPARTAMENTO DE ESTRADAS DE RODAGEM DO SERRANIA', 'E'),
('D002', 'G', 'INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES DO ESTADO DO SERRANIA', 'E'),
('D003', 'G', 'UNIVERSIDADE ESTADUAL DO SERRANIA', 'E'),
('D004', 'G', 'DEFENSORIA PÚBLICA DO ESTADO DO SERRANIA', 'E'),
('D005', 'H', 'MINISTÉRIO PÚBLICO DO ESTADO DO SERRANIA', 'E'),
('D006', 'H', 'MINISTÉRIO PÚBLICO JUNTO AO KAVANTA DO SERRANIA', 'E'),
('P001', 'A', 'PREFEITURA MUNICIPAL DE ALTO DO VALE', 'M'),
('P002', 'C', 'PREFEITURA MUNICIPAL DE SÃO JOÃO D''OESTE', 'M'),
('P003', 'A', 'PREFEITURA MUNICIPAL DE PORTO SERRANO', 'M'),
('P004', 'C', 'PREFEITURA MUNICIPAL DE SANTA RITA DO KAPUÃ', 'M'),
('P005', 'C', 'PREFEITURA MUNICIPAL DE SANTA RITA DO KAPUÍ', 'M'),
('P006', 'A', 'PREFEITURA MUNICIPAL DE ÁGUAS MANSAS DO SERRANO', 'M'),
('P007', 'C', 'PREFEITURA MUNICIPAL DE VILA NOVA DA CUMEEIRA', 'M'),
('P008', 'C', 'PREFEITURA MUNICIPAL DE CAMPO LARGO DO SERRANO', 'M'),
('P009', 'C', 'PREFEITURA MUNICIPAL DE CACHOEIRA DO TARUMÃ VELHO', 'M'),
('P010', 'C', 'PREFEITURA MUNICIPAL DE RIBEIRÃO DAS CANDEIAS ALTAS', 'M'),
('P011', 'C', 'PREFEITURA MUNICIPAL DE LAGOA DO JACURUTU', 'M'),
('P012', 'C', 'PREFEITURA MUNICIPAL DE MORRO DOS VENTOS SERRANOS', 'M'),
('P013', 'C', 'PREFEITURA MUNICIPAL DE NOVA ESPERANÇA DO KAPUÃ', 'M'),
('P014', 'A', 'PREFEITURA MUNICIPAL DE BOA VISTA DO SERRANO', 'M'),
('P015', 'C', 'PREFEITURA MUNICIPAL DE SÃO BENEDITO DAS TOCAS', 'M'),
('P016', 'C', 'PREFEITURA MUNICIPAL DE TRÊS PONTES DO SERRANO', 'M'),
('P017', 'C', 'PREFEITURA MUNICIPAL DE OURO BRANCO DO KAPUÃ', 'M'),
('P018', 'C', 'PREFEITURA MUNICIPAL DE PALMITAL DOS SERRANOS', 'M'),
('P019', 'C', 'PREFEITURA MUNICIPAL DE ITAQUAREMA', 'M'),
('P020', 'C', 'PREFEITURA MUNICIPAL DE JURAMENTO DA SERRA', 'M'),
('C001', 'B', 'CÂMARA MUNICIPAL DE ALTO DO VALE', 'M'),
('C002', 'D', 'CÂMARA MUNICIPAL DE SÃO JOÃO D''OESTE', 'M'),
('C003', 'B', 'CÂMARA MUNICIPAL DE PORTO SERRANO', 'M'),
('C004', 'D', 'CÂMARA MUNICIPAL DE SANTA RITA DO KAPUÃ', 'M'),
('C005', 'D', 'CÂMARA MUNICIPAL DE SANTA RITA DO KAPUÍ', 'M'),
('C006', 'B', 'CÂMARA MUNICIPAL DE ÁGUAS MANSAS DO SERRANO', 'M'),
('C007', 'D', 'CÂMARA MUNICIPAL DE VILA NOVA DA CUMEEIRA', 'M'),
('C008', 'D', 'CÂMARA MUNICIPAL DE CAMPO LARGO DO SERRANO', 'M'),
('C009', 'D', 'CÂMARA MUNICIPAL DE CACHOEIRA DO TARUMÃ VELHO', 'M'),
('C010', 'D', 'CÂMARA MUNICIPAL DE RIBEIRÃO DAS CANDEIAS ALTAS', 'M'),
('C011', 'D', 'CÂMARA MUNICIPAL DE LAGOA DO JACURUTU', 'M'),
('C012', 'D', 'CÂMARA MUNICIPAL DE MORRO DOS VENTOS SERRANOS', 'M'),
('C013', 'D', 'CÂMARA MUNICIPAL DE NOVA ESPERANÇA DO KAPUÃ', 'M'),
('C014', 'B', 'CÂMARA MUNICIPAL DE BOA VISTA DO SERRANO', 'M'),
('C015', 'D', 'CÂMARA MUNICIPAL DE SÃO BENEDITO DAS TOCAS', 'M'),
('C016', 'D', 'CÂMARA MUNICIPAL DE TRÊS PONTES DO SERRANO', 'M'),
('C017', 'D', 'CÂMARA MUNICIPAL DE OURO BRANCO DO KAPUÃ', 'M'),
('C018', 'D', 'CÂMARA MUNICIPAL DE PALMITAL DOS SERRANOS', 'M'),
('C019', 'D', 'CÂMARA MUNICIPAL DE ITAQUAREMA', 'M'),
('C020', 'D', 'CÂMARA MUNICIPAL DE JURAMENTO DA SERRA', 'M');

-- Due schedule. Slot 22 is written "22A": only the first two characters name the slot.
-- Rule: the budget execution statements (I and II) and the registers (XIII, XIV, XXI, XXIII,
-- XXV, XXVI) are due every bimester for every kind of body; XXIV (legislature spending) every
-- bimester for municipal chambers; XXVII (education fund payroll) every bimester for the
-- executives (A, C, F).
-- Executives: annexes III to VII, XI, XII and XXII-A every bimester, except that municipalities
-- of fewer than 50,000 inhabitants (C) publish III to VII and XXII-A by semester (bimesters 3
-- and 6); VIII, IX and X in the last bimester of the year.
-- Fiscal management (XV, XVI, XVII, XVIII, XXII-B): by quadrimester, at the bimesters that close
-- one (2, 4, 6), or by semester (3, 6) for C and D; debt, guarantees and credit operations
-- (XVI to XVIII) are owed by the executives only; XIX and XX in the last bimester.
-- G bodies owe the budget execution and the registers only.
WITH rhythm (Anexo, A, B, C, D, F, G, H, I, J) AS (VALUES
  ('01',  '123456', '123456', '123456', '123456', '123456', '123456', '123456', '123456', '123456'),
  ('02',  '123456', '123456', '123456', '123456', '123456', '123456', '123456', '123456', '123456'),
  ('03',  '123456', ''      , '36'    , ''      , '123456', ''      , ''      , ''      , ''      ),
  ('04',  '123456', ''      , '36'    , ''      , '123456', ''      , ''      , ''      , ''      ),
  ('05',  '123456', ''      , '36'    , ''      , '123456', ''      , ''      , ''      , ''      ),
  ('06',  '123456', ''      , '36'    , ''      , '123456', ''      , ''      , ''      , ''      ),
  ('07',  '123456', ''      , '36'    , ''      , '123456', ''      , ''      , ''      , ''      ),
  ('08',  '6'     , ''      , '6'     , ''      , '6'     , ''      , ''      , ''      , ''      ),
  ('09',  '6'     , ''      , '6'     , ''      , '6'     , ''      , ''      , ''      , ''      ),
  ('10',  '6'     , ''      , '6'     , ''      , '6'     , ''      , ''      , ''      , ''      ),
  ('11',  '123456', ''      , '123456', ''      , '123456', ''      , ''      , ''      , ''      ),
  ('12',  '123456', ''      , '123456', ''      , '123456', ''      , ''      , ''      , ''      ),
  ('13',  '123456', '123456', '123456', '123456', '123456', '123456', '123456', '123456', '123456'),
  ('14',  '123456', '123456', '123456', '123456', '123456', '123456', '123456', '123456', '123456'),
  ('15',  '246'   , '246'   , '36'    , '36'    , '246'   , ''      , '246'   , '246'   , '246'   ),
  ('16',  '246'   , ''      , '36'    , ''      , '246'   , ''      , ''      , ''      , ''      ),
  ('17',  '246'   , ''      , '36'    , ''      , '246'   , ''      , ''      , ''      , ''      ),
  ('18',  '246'   , ''      , '36'    , ''      , '246'   , ''      , ''      , ''      , ''      ),
  ('19',  '6'     , '6'     , '6'     , '6'     , '6'     , ''      , '6'     , '6'     , '6'     ),
  ('20',  '6'     , '6'     , '6'     , '6'     , '6'     , ''      , '6'     , '6'     , '6'     ),
  ('21',  '123456', '123456', '123456', '123456', '123456', '123456', '123456', '123456', '123456'),
  ('22A', '123456', ''      , '36'    , ''      , '123456', ''      , ''      , ''      , ''      ),
  ('23',  '246'   , '246'   , '36'    , '36'    , '246'   , ''      , '246'   , '246'   , '246'   ),
  ('24',  '123456', '123456', '123456', '123456', '123456', '123456', '123456', '123456', '123456'),
  ('25',  ''      , '123456', ''      , '123456', ''      , ''      , ''      , ''      , ''      ),
  ('26',  '123456', '123456', '123456', '123456', '123456', '123456', '123456', '123456', '123456'),
  ('27',  '123456', '123456', '123456', '123456', '123456', '123456', '123456', '123456', '123456'),
  ('28',  '123456', ''      , '123456', ''      , '123456', ''      , ''      , ''      , ''      )
)
INSERT INTO tabMenu (TipoMenu, Anexo, bimestre)
          SELECT 'A', Anexo, A FROM rhythm
UNION ALL SELECT 'B', Anexo, B FROM rhythm
UNION ALL SELECT 'C', Anexo, C FROM rhythm
UNION ALL SELECT 'D', Anexo, D FROM rhythm
UNION ALL SELECT 'F', Anexo, F FROM rhythm
UNION ALL SELECT 'G', Anexo, G FROM rhythm
UNION ALL SELECT 'H', Anexo, H FROM rhythm
UNION ALL SELECT 'I', Anexo, I FROM rhythm
UNION ALL SELECT 'J', Anexo, J FROM rhythm;

INSERT INTO tabIndice (Anexo, descricao) VALUES
  ('01', '01 - Anexo I - Balanço Orçamentário'),
  ('02', '02 - Anexo II - Dem. da Execução das Despesas por Função/Subfunção'),
  ('03', '03 - Anexo III - Dem. da Receita Corrente Líquida'),
  ('04', '04 - Anexo IV - Dem. das Receitas e Despesas Previdenciárias do Regime Próprio dos Servidores'),
  ('05', '05 - Anexo V - Dem. do Resultado Nominal'),
  ('06', '06 - Anexo VI - Dem. do Resultado Primário'),
  ('07', '07 - Anexo VII - Dem. dos Restos a Pagar por Poder e Órgão'),
  ('08', '08 - Anexo VIII - Dem. das Receitas de Operações de Crédito e Despesas de Capital'),
  ('09', '09 - Anexo IX - Dem. da Projeção Atuarial do Regime Próprio de Previdência Social'),
  ('10', '10 - Anexo X - Dem. da Receita de Alienação de Ativos e Aplicação dos Recursos'),
  ('11', '11 - Anexo XI - Dem. das Receitas e Despesas com Manutenção e Desenvolvimento do Ensino'),
  ('12', '12 - Anexo XII - Dem. da Receita de Impostos e das Despesas Próprias com Saúde'),
  ('13', '13 - Anexo XIII - Relação de Licitações, Atos de Dispensa/Inexigibilidade e Contratos'),
  ('14', '14 - Anexo XIV - Relação de Empenhos Executados/Anulados e de Pagamentos'),
  ('15', '15 - Anexo XV - Dem. da Despesa com Pessoal'),
  ('16', '16 - Anexo XVI - Dem. da Dívida Consolidada Líquida'),
  ('17', '17 - Anexo XVII - Dem. das Garantias e Contragarantias de Valores'),
  ('18', '18 - Anexo XVIII - Dem. das Operações de Crédito'),
  ('19', '19 - Anexo XIX - Dem. da Disponibilidade de Caixa'),
  ('20', '20 - Anexo XX - Dem. dos Restos a Pagar'),
  ('21', '21 - Anexo XXI - Relação de Transferências Voluntárias de Recursos a Terceiros'),
  ('22', '22 - Anexo XXII-A - Relatório Resumido da Execução Orçamentária'),
  ('23', '23 - Anexo XXII-B - Relatório de Gestão Fiscal - Demonstrativo dos Limites'),
  ('24', '24 - Anexo XXIII - Relação dos Projetos em Execução ou a Executar'),
  ('25', '25 - Anexo XXIV - Despesas do Poder Legislativo'),
  ('26', '26 - Anexo XXV - Relação de Concessões e Prestações de Contas de Suprimento de Fundos'),
  ('27', '27 - Anexo XXVI - Cadastro de Contas Correntes'),
  ('28', '28 - Anexo XXVII - Informações do FUNDEF');
