-- Catalogue of supervised bodies. Folder codes are the court's five-digit registry numbers;
-- body codes start with the kind of body: G state government, P municipal government,
-- C municipal chamber, J judiciary, L legislative, D other state organs.
INSERT INTO Orgaos (Codigo, Nome, Sigla_Lrf) VALUES
('00001', 'GOVERNO DO ESTADO DO SERRANIA', 'G001'),
('10001', 'PREFEITURA MUNICIPAL DE ALTO DO VALE', 'P001'),
('10002', 'PREFEITURA MUNICIPAL DE SÃO JOÃO D''OESTE', 'P002'),
('20001', 'CÂMARA MUNICIPAL DE ALTO DO VALE', 'C001'),
('20002', 'CÂMARA MUNICIPAL DE SÃO JOÃO D''OESTE', 'C002');
