#include "Importador.h"

#include "Database.h"
#include "Empenhos.h"
#include "Failure.h"
#include "InstrucaoSqlite.h"
#include "Leiautes.h"
#include "Registros.h"
#include "RegularFile.h"
#include "Rotinas.h"
#include "SafeWrite.h"
#include "SqlSum.h"
#include "SystemErrors.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

namespace kova::importacao {

namespace {

// Text keys compare as the database compares them (COLLATE NOCASE folds ASCII letters only).
QString dobra(QString s)
{
    for (QChar &c : s)
        if (c.unicode() >= 'a' && c.unicode() <= 'z') c = QChar(char16_t(c.unicode() - 32));
    return s;
}

QVariant textoOuNulo(const QString &t) { return t.isEmpty() ? Db::nullText() : QVariant(t); }

} // namespace

// One reader per window: runs the checks of a record's type (each failing check is logged, the
// record's code is the last one) and writes the record when none failed. A look-up or write that
// the database refuses undoes the whole import.
class Leitor {
public:
    Leitor(const Contexto &c, const Definicao &d, const QHash<int, QString> &mensagens, QStringList *log)
        : m_c(c), m_d(d), m_mensagens(mensagens), m_log(log)
    {
    }
    virtual ~Leitor() = default;

    // Prepares the statements and reads the catalogues, once per import.
    virtual bool prepara() = 0;
    // Looks at the detail lines [inicio, fim) of the file before anything is written: a reader
    // that refuses lines for what the whole file holds logs them here.
    virtual void examina(const Arquivo &, qsizetype, qsizetype) {}

    // False when the database failed.
    bool processa(const Registro &r)
    {
        m_r = &r;
        m_numero = r.numero();
        m_codigo = 0;
        m_falhou = false;
        for (const QString &defeito : r.defeitos()) {
            m_codigo = -1;
            *m_log << LinhaLog(m_d.rotuloLog + QStringLiteral(" - ") + r.onde(), defeito);
        }
        return trata() && !m_falhou;
    }
    int codigo() const { return m_codigo; }
    int gravadas() const { return m_gravadas; }

protected:
    // Checks the current record and writes it when no check failed; false when the database failed.
    virtual bool trata() = 0;

    void erro(int codigo)
    {
        m_codigo = codigo;
        *m_log << LinhaLog(m_d.rotuloLog + QStringLiteral(" - ") + m_r->onde(),
                           QString::number(codigo) + QStringLiteral(" - ") +
                               m_mensagens.value(codigo, QStringLiteral("Erro não cadastrado")));
    }
    bool aceita() const { return m_codigo == 0 && !m_falhou; }
    // A line refused with a text of its own (no code): the text followed by the line's number.
    void recusa(const QString &texto) { recusa(m_numero, texto); }
    void recusa(qsizetype numero, const QString &texto)
    {
        if (numero == m_numero) m_codigo = -1;
        *m_log << LinhaLog(m_d.rotuloLog + QStringLiteral(" - Num. Linha : ") + QString::number(numero),
                           texto + QString::number(numero));
    }
    // The current line refused by a check already logged.
    void recusada() { m_codigo = -1; }

    char tipo() const { return m_r->tipo(); }
    QString campo(Campo c) const { return m_r->texto(c); }
    // The period key the record is stored under.
    QString periodo() const { return m_r->periodo(); }
    bool formaGravada() const { return m_r->formaGravada(); }

    // An amount as money (ten-thousandths); a blank field logs its own code, a field that is not
    // an amount, or one beyond the amounts an import takes, logs the code for invalid amounts.
    std::optional<qint64> valor(Campo c, int codigoBranco, int codigoInvalido)
    {
        qint64 v = 0;
        EstadoCampo estado = m_r->valor(c, &v);
        if (estado == EstadoCampo::Ok && (v > kValorMaximo || v < -kValorMaximo)) estado = EstadoCampo::Invalido;
        switch (estado) {
        case EstadoCampo::Ok: return v;
        case EstadoCampo::Branco: erro(codigoBranco); return std::nullopt;
        case EstadoCampo::Invalido: erro(codigoInvalido); return std::nullopt;
        }
        return std::nullopt;
    }
    // A date as ISO text; a blank field is no date (NULL); a field that is not a date logs its code.
    QVariant data(Campo c, int codigoInvalido)
    {
        QString iso;
        switch (m_r->data(c, &iso)) {
        case EstadoCampo::Ok: return iso;
        case EstadoCampo::Branco: return Db::nullText();
        case EstadoCampo::Invalido: erro(codigoInvalido); return Db::nullText();
        }
        return Db::nullText();
    }
    // A date or NULL, without a check.
    QVariant dataOuNulo(Campo c) const
    {
        QString iso;
        return m_r->data(c, &iso) == EstadoCampo::Ok ? QVariant(iso) : Db::nullText();
    }

    std::unique_ptr<SqlQuery> instrucao(const QString &sql)
    {
        auto q = std::make_unique<SqlQuery>(m_c.db, sql);
        if (!q->isPrepared()) return nullptr;
        return q;
    }
    bool catalogo(const char *tabela, QSet<QString> *codigos)
    {
        SqlQuery q(m_c.db, withIdentifiers(QStringLiteral("SELECT Codigo FROM {0}"), {QString::fromLatin1(tabela)}));
        if (!q.exec()) return false;
        while (q.next()) codigos->insert(dobra(q.text(0)));
        return true;
    }
    // Whether a look-up found a row; a look-up that failed marks the line's import as failed.
    bool existe(std::optional<bool> achou)
    {
        if (!achou) m_falhou = true;
        return achou.value_or(false);
    }
    bool existe(SqlQuery &q, const QVariantList &valores)
    {
        if (!q.execList(valores)) {
            m_falhou = true;
            return false;
        }
        const bool achou = q.next();
        q.finish();
        return achou;
    }
    // Whether a row with the record's whole key is stored. A row of a table had its key looked
    // up before its checks (a stored key leaves it as it is, and is no refusal); a line of a
    // file has it looked up here.
    template <typename Consulta> bool chaveGravada(Consulta consulta) { return !formaGravada() && consulta(); }
    bool grava(SqlQuery &q, const QVariantList &valores)
    {
        if (!q.execList(valores)) return false;
        ++m_gravadas;
        return true;
    }

    const Contexto &m_c;
    const Definicao &m_d;
    const Registro *m_r = nullptr;
    qsizetype m_numero = 0;

private:
    const QHash<int, QString> &m_mensagens;
    QStringList *m_log;
    int m_codigo = 0;
    bool m_falhou = false;
    int m_gravadas = 0;
};

namespace {

// A detail line of a text file, cut by the layout's positions.
class LinhaArquivo : public Registro {
public:
    LinhaArquivo(QByteArrayView linha, qsizetype numero, const QString &periodo)
        : m_linha(linha), m_numero(numero), m_periodo(periodo)
    {
    }
    char tipo() const override { return m_linha.isEmpty() ? ' ' : m_linha[0]; }
    QString texto(Campo c) const override { return importacao::texto(m_linha, c); }
    EstadoCampo valor(Campo c, qint64 *dezMilesimos) const override
    {
        qint64 centavos = 0;
        const EstadoCampo e = leCentavos(corta(m_linha, c), &centavos);
        *dezMilesimos = centavos * (Money::Scale / 100);
        return e;
    }
    EstadoCampo data(Campo c, QString *iso) const override { return leData(corta(m_linha, c), iso); }
    QString periodo() const override { return m_periodo; }
    QString onde() const override { return QStringLiteral("Num. Linha : ") + QString::number(m_numero); }
    qsizetype numero() const override { return m_numero; }

private:
    QByteArrayView m_linha;
    qsizetype m_numero;
    const QString &m_periodo;
};

// --- Annex I revenue ----------------------------------------------------------------------

class LeitorReceita : public Leitor {
public:
    using Leitor::Leitor;

    bool prepara() override
    {
        SqlQuery plano(m_c.db, QStringLiteral("SELECT codigo, IndRecebeMovimento FROM tabReceitaCodigoNovo"));
        if (!plano.exec()) return false;
        while (plano.next()) m_plano.insert(dobra(plano.text(0)), plano.value(1).toInt() != 0);
        m_existe = instrucao(QStringLiteral("SELECT 1 FROM tabReceitaMovimento WHERE BimReferencia = ? AND "
                                            "Codigo_tabReceitaCodigo = ? LIMIT 1"));
        m_insere = instrucao(insercao(m_d.tabelas[0]));
        return m_existe && m_insere;
    }

protected:
    bool trata() override
    {
        using namespace leiaute::receita;
        const QString codigo = campo(Codigo);
        if (codigo.isEmpty()) erro(100);
        const auto conta = m_plano.constFind(dobra(codigo));
        if (conta == m_plano.cend()) {
            erro(100); // a code outside the chart: no further check
            return true;
        }
        if (!*conta) erro(104);
        if (chaveGravada([&] { return existe(*m_existe, {periodo(), codigo}); })) erro(105);
        const auto inicial = valor(PrevistoInicial, 103, 199);
        const auto atualizado = valor(PrevistoAtualizado, 106, 199);
        const auto bimestre = valor(RealizadoBimestre, 107, 199);
        const auto exercicio = valor(RealizadoExercicio, 108, 199);
        // Deductions carry negative amounts: the year's magnitude may not fall below the bimester's.
        if (bimestre && exercicio && std::abs(*exercicio) < std::abs(*bimestre)) erro(109);
        if (!aceita()) return true;
        return grava(*m_insere, {periodo(), codigo, *inicial, *atualizado, *bimestre, *exercicio});
    }

private:
    QHash<QString, bool> m_plano; // revenue code -> takes movement
    std::unique_ptr<SqlQuery> m_existe, m_insere;
};

// --- Annex I expense and annex II: coded lines with six amounts ---------------------------

struct CampoCodigo {
    Campo campo;
    const char *catalogo;
    int codigo;
};

struct LeiauteCodigos {
    std::vector<CampoCodigo> codigos;
    const char *existe;           // look-up of the bimester's row with the same codes
    int codigoExiste;
    const Campo *valores;         // initial and updated appropriation, committed and liquidated
    std::array<int, 6> codigosValor;
    int codigoInvalido;
    int codigoEmpenhado;          // committed in the bimester above the year's
    int codigoLiquidado;          // liquidated in the bimester above the year's
};

const LeiauteCodigos kDespesa{
    {{leiaute::despesa::Categoria, "tabDespesaCategoriaEconomica", 200},
     {leiaute::despesa::Grupo, "tabDespesaGrupoDespesa", 201},
     {leiaute::despesa::Modalidade, "tabDespesaModalidadeAplicacao", 202},
     {leiaute::despesa::Elemento, "tabDespesaElementoDespesa", 203}},
    "SELECT 1 FROM tabDespesaMovimento WHERE BimReferencia = ? AND Codigo_tabDespesaCategoriaEconomica = ? AND "
    "Codigo_tabDespesaGrupoDespesa = ? AND Codigo_tabDespesaModalidadeAplicacao = ? AND "
    "Codigo_tabDespesaElementoDespesa = ? LIMIT 1",
    205,
    leiaute::despesa::Valores,
    {206, 209, 210, 211, 212, 213},
    299,
    207,
    208};

const LeiauteCodigos kDespFunc{
    {{leiaute::despfunc::Funcao, "tabDespFuncFuncao", 300}, {leiaute::despfunc::SubFuncao, "tabDespFuncSubFuncao", 301}},
    "SELECT 1 FROM tabDespFuncMovimento WHERE BimReferencia = ? AND Codigo_tabDespFuncFuncao = ? AND "
    "Codigo_tabDespFuncSubFuncao = ? LIMIT 1",
    305,
    leiaute::despfunc::Valores,
    {306, 309, 310, 311, 312, 313},
    399,
    307,
    308};

class LeitorCodigos : public Leitor {
public:
    LeitorCodigos(const LeiauteCodigos &l, const Contexto &c, const Definicao &d, const QHash<int, QString> &m,
                  QStringList *log)
        : Leitor(c, d, m, log), m_l(l), m_catalogos(l.codigos.size())
    {
    }

    bool prepara() override
    {
        for (size_t i = 0; i < m_l.codigos.size(); ++i)
            if (!catalogo(m_l.codigos[i].catalogo, &m_catalogos[i])) return false;
        m_existe = instrucao(QString::fromLatin1(m_l.existe));
        m_insere = instrucao(insercao(m_d.tabelas[0]));
        return m_existe && m_insere;
    }

protected:
    bool trata() override
    {
        QVariantList chave{periodo()};
        for (const CampoCodigo &c : m_l.codigos) {
            chave << campo(c.campo);
            if (chave.last().toString().isEmpty()) erro(c.codigo);
        }
        for (size_t i = 0; i < m_l.codigos.size(); ++i)
            if (!m_catalogos[i].contains(dobra(chave[qsizetype(i) + 1].toString()))) erro(m_l.codigos[i].codigo);
        if (chaveGravada([&] { return existe(*m_existe, chave); })) erro(m_l.codigoExiste);
        std::array<std::optional<qint64>, 6> v;
        for (size_t i = 0; i < v.size(); ++i) v[i] = valor(m_l.valores[i], m_l.codigosValor[i], m_l.codigoInvalido);
        if (v[2] && v[3] && *v[2] > *v[3]) erro(m_l.codigoEmpenhado);
        if (v[4] && v[5] && *v[4] > *v[5]) erro(m_l.codigoLiquidado);
        if (!aceita()) return true;
        QVariantList linha = chave;
        for (const auto &x : v) linha << *x;
        return grava(*m_insere, linha);
    }

private:
    const LeiauteCodigos &m_l;
    std::vector<QSet<QString>> m_catalogos;
    std::unique_ptr<SqlQuery> m_existe, m_insere;
};

// --- Registers: lines whose children name a parent line ----------------------------------

class LeitorRegistro : public Leitor {
public:
    LeitorRegistro(const Contexto &c, const Definicao &d, const QHash<int, QString> &m, QStringList *log)
        : Leitor(c, d, m, log), m_registros(c.db)
    {
    }

protected:
    bool prepara(std::vector<std::unique_ptr<SqlQuery>> &insercoes)
    {
        for (const Tabela &t : m_d.tabelas) {
            insercoes.push_back(instrucao(insercao(t)));
            if (!insercoes.back()) return false;
        }
        return true;
    }
    // A parent line refused in this file refuses its children; a parent accepted again clears it.
    void parente(const QString &chave, bool aceito)
    {
        if (aceito) m_recusados.remove(dobra(chave));
        else if (!chave.isEmpty()) m_recusados.insert(dobra(chave));
    }
    bool parenteRecusado(const QString &chave) const { return m_recusados.contains(dobra(chave)); }

    Registros m_registros;

private:
    QSet<QString> m_recusados;
};

// --- Annex XIII bids ----------------------------------------------------------------------

class LeitorLicitacao : public LeitorRegistro {
public:
    using LeitorRegistro::LeitorRegistro;

    bool prepara() override
    {
        return catalogo("tabAnexo13Modalidade", &m_modalidades) && catalogo("tabAnexo13BaseLegal", &m_bases) &&
               LeitorRegistro::prepara(m_insere);
    }

protected:
    bool trata() override
    {
        using namespace leiaute::licitacao;
        const QString numero = campo(Processo);
        if (numero.isEmpty()) erro(600);
        switch (tipo()) {
        case '1': {
            const QVariant data = this->data(processo::Data, 601);
            const QString objeto = campo(processo::Objeto);
            if (objeto.isEmpty()) erro(602);
            if (existe(m_registros.processo(numero))) erro(605);
            const QString modalidade = campo(processo::Modalidade);
            const QString base = campo(processo::FundamentoLegal);
            if (!m_modalidades.contains(dobra(modalidade))) erro(606);
            if (!m_bases.contains(dobra(base))) erro(607);
            parente(numero, aceita());
            if (!aceita()) return true;
            return grava(*m_insere[0], {periodo(), numero, data, objeto, base, modalidade});
        }
        case '2': {
            using namespace participante;
            const QString documento = campo(Documento);
            if (documento.size() == 14) {
                if (ValidaCNPJ(documento).isEmpty()) erro(630);
            } else if (!ValidaCPF(documento)) {
                erro(631);
            }
            const QString nome = campo(RazaoSocial);
            const QString itens = campo(VenceuItens);
            if (nome.isEmpty()) erro(632);
            if (itens.isEmpty()) erro(633);
            if (chaveGravada([&] { return existe(m_registros.participante(numero, documento, periodo())); })) erro(635);
            if (parenteRecusado(numero) || !existe(m_registros.processo(numero))) erro(636);
            const QVariant data = this->data(DataPublicacao, 637);
            const auto total = valor(ValorTotal, 634, 699);
            if (!aceita()) return true;
            return grava(*m_insere[1], {periodo(), numero, documento, nome, itens, *total, data});
        }
        case '3': {
            using namespace aditivo;
            const QString aditivo = campo(Numero);
            if (aditivo.isEmpty()) erro(660);
            if (chaveGravada([&] { return existe(m_registros.aditivo(numero, aditivo, periodo())); })) erro(665);
            if (parenteRecusado(numero) || !existe(m_registros.processo(numero))) erro(666);
            const QString base = campo(FundamentoLegal);
            if (!m_bases.contains(dobra(base))) erro(667);
            const auto v = valor(Valor, 661, 699);
            const QVariant inicio = data(DataInicio, 662);
            const QVariant termino = data(DataTermino, 663);
            if (!aceita()) return true;
            return grava(*m_insere[2], {periodo(), numero, aditivo, textoOuNulo(campo(Ano)), *v, textoOuNulo(campo(Objeto)),
                                        inicio, termino, base});
        }
        default: return true; // another record type: the common check only, nothing written
        }
    }

private:
    QSet<QString> m_modalidades, m_bases;
    std::vector<std::unique_ptr<SqlQuery>> m_insere;
};

// --- Annex XIV commitments ----------------------------------------------------------------

class LeitorEmpenho : public LeitorRegistro {
public:
    LeitorEmpenho(const Contexto &c, const Definicao &d, const QHash<int, QString> &m, QStringList *log)
        : LeitorRegistro(c, d, m, log), m_totais(c.db)
    {
    }

    bool prepara() override
    {
        m_reforco = instrucao(QStringLiteral(
            "UPDATE tabAnexo14Movimento SET Valor_Empenhado = ? WHERE rowid = "
            "(SELECT rowid FROM tabAnexo14Movimento WHERE Numero_Empenho = ? LIMIT 1)"));
        return m_reforco && catalogo("tabDespesaCategoriaEconomica", &m_categorias) &&
               catalogo("tabDespesaGrupoDespesa", &m_grupos) && catalogo("tabDespesaModalidadeAplicacao", &m_modalidades) &&
               catalogo("tabDespesaElementoDespesa", &m_elementos) && LeitorRegistro::prepara(m_insere);
    }

protected:
    bool trata() override
    {
        using namespace leiaute::empenho;
        const QString numero = campo(Numero);
        if (numero.isEmpty()) erro(400);
        switch (tipo()) {
        case '1': return empenhoLido(numero);
        case '2': {
            using namespace pagamento;
            const QString ordem = campo(OrdemBancaria);
            const QString nota = campo(NotaPagamento);
            if (ordem.isEmpty()) erro(430);
            if (nota.isEmpty()) erro(431);
            if (chaveGravada([&] { return existe(m_registros.pagamento(numero, ordem, nota, periodo())); })) erro(435);
            if (!empenhoCadastrado(numero)) erro(436);
            const QVariant data = this->data(Data, 432);
            const auto pago = valor(Valor, 433, 499);
            if (!aceita()) return true;
            if (!existe(m_totais.aceita(numero, *pago))) {
                erro(437);
                return true;
            }
            return grava(*m_insere[1], {periodo(), numero, ordem, nota, data, textoOuNulo(campo(SerieNota)),
                                        textoOuNulo(campo(NumeroNota)), *pago});
        }
        case '3': {
            const QString nota = campo(anulacao::Nota);
            if (nota.isEmpty()) erro(460);
            if (chaveGravada([&] { return existe(m_registros.anulacao(numero, nota, periodo())); })) erro(465);
            if (!empenhoCadastrado(numero)) erro(466);
            const auto anulado = valor(anulacao::Valor, 461, 499);
            if (!aceita()) return true;
            if (!existe(m_totais.aceita(numero, *anulado))) {
                erro(467);
                return true;
            }
            return grava(*m_insere[2], {periodo(), numero, nota, *anulado});
        }
        case '4': {
            if (!empenhoCadastrado(numero)) erro(495);
            const auto novo = valor(reforco::Valor, 496, 499);
            if (!aceita()) return true;
            return grava(*m_reforco, {*novo, numero});
        }
        default: return true;
        }
    }

private:
    // A commitment stored before the import or written by it; nothing removes one meanwhile, so
    // the numbers found are kept.
    bool empenhoCadastrado(const QString &numero)
    {
        if (parenteRecusado(numero)) return false;
        const QString chave = dobra(numero);
        if (m_empenhos.contains(chave)) return true;
        if (!existe(m_registros.empenho(numero))) return false;
        m_empenhos.insert(chave);
        return true;
    }

    bool empenhoLido(const QString &numero)
    {
        using namespace leiaute::empenho::empenho;
        const QString processo = campo(Processo);
        if (processo.isEmpty()) erro(401);
        const QVariant data = this->data(Data, 402);
        const QString credor = campo(Credor);
        if (credor.isEmpty()) erro(403);
        const std::optional<bool> gravado = m_r->numeroDeEmpenhoGravado();
        if (existe(gravado ? gravado : m_registros.empenho(numero))) erro(405);
        const QString elemento = campo(Elemento);
        if (!m_categorias.contains(dobra(elemento.mid(0, 1)))) erro(406);
        if (!m_grupos.contains(dobra(elemento.mid(1, 1)))) erro(407);
        if (!m_modalidades.contains(dobra(elemento.mid(2, 2)))) erro(408);
        if (!m_elementos.contains(dobra(elemento.mid(4, 2)))) erro(409);
        QString tipoDocumento = campo(TipoDocumento);
        const QString documento = campo(Documento);
        if (tipoDocumento == QLatin1String("0")) {
            if (ValidaCNPJ(documento).isEmpty()) erro(410);
        } else if (tipoDocumento == QLatin1String("1")) {
            // A CPF field holding fourteen digits is a CNPJ.
            if (documento.size() == 14) {
                if (ValidaCNPJ(documento).isEmpty()) erro(410);
                tipoDocumento = QStringLiteral("0");
            } else if (!ValidaCPF(documento)) {
                erro(411);
            }
        }
        const QString licitacao = campo(ProcessoLicitacao);
        if (!licitacao.isEmpty() && !existe(m_registros.processo(licitacao))) erro(412);
        const auto empenhado = valor(Valor, 413, 499);
        parente(numero, aceita());
        if (!aceita()) return true;
        m_empenhos.insert(dobra(numero));
        // The kind of commitment is stored as a digit: global 0, ordinary 1, estimate 2.
        // A stored row keeps its kind as it is.
        const QString letra = campo(Tipo);
        const QVariant tipo = formaGravada()                ? textoOuNulo(letra)
                              : letra == QLatin1String("G") ? QStringLiteral("0")
                              : letra == QLatin1String("O") ? QStringLiteral("1")
                              : letra == QLatin1String("E") ? QStringLiteral("2")
                                                            : QStringLiteral(" ");
        return grava(*m_insere[0], {periodo(), numero, processo, tipo, textoOuNulo(licitacao), elemento,
                                    textoOuNulo(campo(Fonte)), textoOuNulo(tipoDocumento), textoOuNulo(documento), credor,
                                    data, *empenhado, textoOuNulo(campo(Fundef))});
    }

    QSet<QString> m_categorias, m_grupos, m_modalidades, m_elementos;
    QSet<QString> m_empenhos;
    TotaisEmpenhos m_totais;
    std::vector<std::unique_ptr<SqlQuery>> m_insere;
    std::unique_ptr<SqlQuery> m_reforco;
};

// --- Annex XXV cash advances --------------------------------------------------------------

class LeitorSuprimento : public LeitorRegistro {
public:
    using LeitorRegistro::LeitorRegistro;

    bool prepara() override { return catalogo("tabAnexo25BaseLegal", &m_bases) && LeitorRegistro::prepara(m_insere); }

protected:
    bool trata() override
    {
        using namespace leiaute::suprimento;
        const QString processo = campo(Processo);
        const QString elemento = campo(Elemento);
        if (processo.isEmpty()) erro(700);
        if (elemento.isEmpty()) erro(701);
        const QString chave = processo + QChar(u'\x1f') + elemento;
        switch (tipo()) {
        case '1': {
            using namespace concessao;
            const QVariant data = this->data(Data, 702);
            const QString empenho = campo(Empenho);
            if (m_c.anexo14Devido && !existe(m_registros.empenho(empenho))) erro(703);
            if (existe(m_registros.suprimento(processo, elemento))) erro(705);
            const QString base = campo(FundamentoLegal);
            if (!m_bases.contains(dobra(base))) erro(706);
            const auto v = valor(Valor, 704, 799);
            parente(chave, aceita());
            if (!aceita()) return true;
            return grava(*m_insere[0], {periodo(), processo, elemento, textoOuNulo(campo(Cpf)), textoOuNulo(campo(Nome)),
                                        textoOuNulo(campo(Funcao)), data, *v, textoOuNulo(campo(Fonte)),
                                        textoOuNulo(campo(Beneficiado)), base, textoOuNulo(empenho)});
        }
        case '2': {
            using namespace prestacao;
            const QVariant prazo = data(Prazo, 732);
            const QVariant entrega = data(Entrega, 733);
            // "01" and "1" name the same rendering.
            bool numerico = false;
            const QString textoSeq = campo(Seq);
            const int seq = textoSeq.toInt(&numerico);
            if (!numerico || seq < 0) erro(734);
            else if (existe(m_registros.prestacao(processo, elemento, seq))) erro(735);
            if (parenteRecusado(chave) || !existe(m_registros.suprimento(processo, elemento))) erro(736);
            if (!aceita()) return true;
            return grava(*m_insere[1], {periodo(), processo, elemento, seq, prazo, entrega, textoOuNulo(campo(Destino))});
        }
        default: return true;
        }
    }

private:
    QSet<QString> m_bases;
    std::vector<std::unique_ptr<SqlQuery>> m_insere;
};

// --- Annex XXVII payroll ------------------------------------------------------------------

// An amount of the payroll file (the field trimmed): written in the regional form ("1.234,56",
// "1234,56"), not in cents. Digits, commas and points, with at most one sign anywhere ("-" makes
// it negative); a blank field is 0. Any other character, or digits that are no amount (two
// commas), give nothing: the line is refused rather than stored with another amount.
std::optional<Money> valorRegional(const QString &campo)
{
    QString numero;
    int sinais = 0;
    bool negativo = false;
    for (const QChar c : campo) {
        if ((c >= u'0' && c <= u'9') || c == u',' || c == u'.') {
            numero += c;
        } else if (c == u'-' || c == u'+') {
            ++sinais;
            negativo = c == u'-';
        } else {
            return std::nullopt;
        }
    }
    if (sinais > 1) return std::nullopt;
    if (numero.isEmpty()) return sinais == 0 ? std::optional<Money>(Money()) : std::nullopt;
    const auto m = Money::parse(numero);
    if (!m) return std::nullopt;
    return negativo ? -*m : *m;
}

// The payroll's amounts as the payroll window names them.
constexpr const char *kNomesValores[] = {"Vencimento Base", "Outras Vantagens", "INSS", "IRRF", "Outros Descontos"};

class LeitorPessoal : public Leitor {
public:
    using Leitor::Leitor;

    // The registers of the file's lines "2", "3" and "4", in the order of their tables after the
    // payroll and the persons.
    enum Cadastro { Cargos, Lotacoes, Niveis };

    bool prepara() override
    {
        for (const Tabela &t : m_d.tabelas) {
            m_insere.push_back(instrucao(insercao(t)));
            if (!m_insere.back()) return false;
        }
        // Positions, workplaces and levels are named by their code in any bimester; the link's
        // person must be stored in any bimester, and is a person of this bimester only once.
        if (!catalogo("tabAnexo27TipoCargo", &m_tiposCargo) || !catalogo("tabAnexo27FormaIngresso", &m_ingressos) ||
            !catalogo("tabAnexo27FormaAfastamento", &m_afastamentos) || !catalogo("tabAnexo27Cargo", &m_cargos) ||
            !catalogo("tabAnexo27Lotacao", &m_lotacoes) || !catalogo("tabAnexo27NivelFuncional", &m_niveis))
            return false;
        for (Cadastro k : {Cargos, Lotacoes, Niveis}) {
            SqlQuery q(m_c.db, withIdentifiers(QStringLiteral("SELECT Codigo FROM {0} WHERE BimReferencia = ?"),
                                               {m_d.tabelas[qsizetype(k) + 2].nome}));
            if (!q.exec({m_c.periodo})) return false;
            while (q.next()) m_doBimestre[k].insert(dobra(q.text(0)));
        }
        SqlQuery pessoas(m_c.db, QStringLiteral("SELECT CPF, BimReferencia = ? FROM tabAnexo27Pessoal"));
        if (!pessoas.exec({m_c.periodo})) return false;
        while (pessoas.next()) {
            m_cpfs.insert(pessoas.text(0));
            if (pessoas.value(1).toBool()) m_cpfsBimestre.insert(pessoas.text(0));
        }
        SqlQuery vinculos(m_c.db,
                          QStringLiteral("SELECT Matricula, CPF, Vinculo FROM tabAnexo27Movimento WHERE BimReferencia = ?"));
        if (!vinculos.exec({m_c.periodo})) return false;
        while (vinculos.next()) m_vinculos.insert(chave(vinculos.text(0), vinculos.text(1), vinculos.text(2)));
        bool ok = false;
        m_id = scalar(m_c.db, QStringLiteral("SELECT COALESCE(MAX(idAnexo27), 0) FROM tabAnexo27Movimento"), {}, &ok).toLongLong();
        return ok;
    }

    // The links that repeat a registration, CPF and link of another line of the file are all
    // refused, before anything is written: which of them is right is not known.
    void examina(const Arquivo &a, qsizetype inicio, qsizetype fim) override
    {
        using namespace leiaute::pessoal::vinculo;
        QHash<QString, QList<qsizetype>> linhas;
        for (qsizetype i = inicio; i < fim; ++i) {
            const QByteArrayView l = a.linha(i);
            if (l.isEmpty() || l[0] != '8') continue;
            const QString matricula = texto(l, Matricula);
            const QString vinculo = texto(l, Vinculo);
            if (matricula.isEmpty() || vinculo.isEmpty()) continue; // refused by its own checks
            linhas[chave(matricula, texto(l, Cpf), vinculo)] << i + 1;
        }
        for (const QList<qsizetype> &mesmas : std::as_const(linhas))
            if (mesmas.size() > 1)
                for (qsizetype n : mesmas) m_repetidas.insert(n, mesmas);
        for (auto it = m_repetidas.cbegin(); it != m_repetidas.cend(); ++it) {
            QStringList numeros;
            for (qsizetype n : it.value()) numeros << QString::number(n);
            recusa(it.key(), QStringLiteral("Matrícula, CPF e Vínculo repetidos no arquivo (linhas ") +
                                 numeros.join(QStringLiteral(", ")) + QStringLiteral("):  Linha "));
        }
    }

protected:
    bool trata() override
    {
        using namespace leiaute::pessoal;
        switch (tipo()) {
        case '2': {
            const QString codigo = campo(cargo::Codigo);
            const QString descricao = campo(cargo::Descricao);
            const QString tipoCargo = campo(cargo::Tipo);
            if (codigo.isEmpty()) return recusa(QStringLiteral("Código do Cargo em Branco :  Linha ")), true;
            if (descricao.isEmpty()) return recusa(QStringLiteral("Descrição do Cargo em Branco :  Linha ")), true;
            if (!m_tiposCargo.contains(dobra(tipoCargo)))
                return recusa(QStringLiteral("Código do Tipo Cargo Inválido :  Linha ")), true;
            return gravaCodigo(Cargos, codigo, {codigo, descricao, tipoCargo, m_c.periodo});
        }
        case '3': {
            const QString codigo = campo(lotacao::Codigo);
            const QString descricao = campo(lotacao::Descricao);
            if (codigo.isEmpty()) return recusa(QStringLiteral("Código da Lotação em Branco :  Linha ")), true;
            if (descricao.isEmpty()) return recusa(QStringLiteral("Descrição da Lotação em Branco :  Linha ")), true;
            return gravaCodigo(Lotacoes, codigo, {codigo, descricao, m_c.periodo});
        }
        case '4': {
            const QString codigo = campo(nivel::Codigo); // as read: "12" stays "12"
            const QString descricao = campo(nivel::Descricao);
            if (codigo.isEmpty()) return recusa(QStringLiteral("Código do Nível Funcional em Branco :  Linha ")), true;
            if (descricao.isEmpty()) return recusa(QStringLiteral("Descrição do Nível Funcional em Branco :  Linha ")), true;
            return gravaCodigo(Niveis, codigo, {codigo, descricao, m_c.periodo});
        }
        case '7': {
            using namespace pessoa;
            const QString cpf = campo(Cpf);
            if (!ValidaCPF(cpf)) return recusa(QStringLiteral("CPF Inválido :  Linha ")), true;
            if (m_cpfsBimestre.contains(cpf)) return recusa(QStringLiteral("CPF Já Cadastrado :  Linha ")), true;
            const QString nome = campo(Nome);
            if (nome.isEmpty()) return recusa(QStringLiteral("Nome da Pessoa em Branco :  Linha ")), true;
            m_cpfs.insert(cpf);
            m_cpfsBimestre.insert(cpf);
            return grava(1, {m_c.periodo, cpf, nome, textoOuNulo(campo(Identidade)), textoOuNulo(campo(TituloEleitor)),
                             dataOuNulo(Nascimento), textoOuNulo(campo(Sexo)), textoOuNulo(campo(GrauInstrucao))});
        }
        case '8': return vinculo();
        default: return true; // another record type: skipped
        }
    }

private:
    static QString chave(const QString &matricula, const QString &cpf, const QString &vinculo)
    {
        return dobra(matricula) + QChar(u'\x1f') + cpf + QChar(u'\x1f') + dobra(vinculo);
    }
    // The field's code when the set holds it, else nothing.
    QVariant codigo(Campo c, const QSet<QString> &codigos) const
    {
        const QString v = campo(c);
        return !v.isEmpty() && codigos.contains(dobra(v)) ? QVariant(v) : Db::nullText();
    }

    bool vinculo()
    {
        using namespace leiaute::pessoal::vinculo;
        if (m_repetidas.contains(m_numero)) {
            recusada(); // logged with the file's other lines of the same link
            return true;
        }
        const QString cpf = campo(Cpf);
        if (!ValidaCPF(cpf)) return recusa(QStringLiteral("CPF Inválido :  Linha ")), true;
        if (!m_cpfs.contains(cpf)) return recusa(QStringLiteral("CPF Não Cadastrado em Pessoal:  Linha ")), true;
        const QString matricula = campo(Matricula);
        if (matricula.isEmpty()) return recusa(QStringLiteral("Matrícula em Branco:  Linha ")), true;
        const QString vinculo = campo(Vinculo);
        if (vinculo.isEmpty()) return recusa(QStringLiteral("Vínculo em Branco:  Linha ")), true;
        QString admissao;
        if (m_r->data(Admissao, &admissao) != EstadoCampo::Ok)
            return recusa(QStringLiteral("Data Inválida:  Linha ")), true;
        QVariantList valores;
        for (size_t i = 0; i < std::size(Valores); ++i) {
            const auto v = valorRegional(campo(Valores[i]));
            if (!v)
                return recusa(QString::fromUtf8(kNomesValores[i]) +
                              QStringLiteral(" com caracteres inválidos (somente algarismos, vírgula, ponto e o sinal são "
                                             "aceitos):  Linha ")),
                       true;
            valores << v->raw();
        }
        // The bimester keeps one row per registration, CPF and link.
        const QString k = chave(matricula, cpf, vinculo);
        if (m_vinculos.contains(k)) return recusa(QStringLiteral("Matrícula, CPF e Vínculo já cadastrados no bimestre:  Linha ")), true;
        const QString situacao = campo(Situacao);
        QVariantList linha{++m_id,
                           m_c.periodo,
                           matricula,
                           cpf,
                           vinculo,
                           admissao,
                           dataOuNulo(Afastamento),
                           codigo(Cargo, m_cargos),
                           codigo(Nivel, m_niveis),
                           codigo(Lotacao, m_lotacoes),
                           codigo(FormaIngresso, m_ingressos),
                           codigo(FormaAfastamento, m_afastamentos),
                           situacao == QLatin1String("1") || situacao == QLatin1String("2") || situacao == QLatin1String("3")
                               ? QVariant(situacao)
                               : Db::nullText()};
        linha << valores;
        m_vinculos.insert(k);
        return grava(0, linha);
    }

    // A position, workplace or level is stored once per bimester, by its code. A code the
    // bimester held before the import (the user kept its rows) refuses the line, as a person
    // already there does; a code an earlier line of the file wrote fails the whole import: the
    // file repeats itself, and which of its lines is right is not known.
    bool gravaCodigo(Cadastro cadastro, const QString &codigo, const QVariantList &valores)
    {
        static const char *const kDeQue[] = {"do Cargo", "da Lotação", "do Nível Funcional"};
        const QString deQue = QString::fromUtf8(kDeQue[cadastro]);
        const QString chave = dobra(codigo);
        if (m_doBimestre[cadastro].contains(chave))
            return recusa(QStringLiteral("Código ") + deQue + QStringLiteral(" Já Cadastrado :  Linha ")), true;
        if (const auto linha = m_doArquivo[cadastro].constFind(chave); linha != m_doArquivo[cadastro].cend()) {
            Err().set(QString::fromLatin1(kFailureSource), 3022,
                      QStringLiteral("Linha %1: Código %2 %3 repetido no arquivo (linha %4).")
                          .arg(QString::number(m_numero), deQue, codigo, QString::number(*linha)));
            return false;
        }
        m_doArquivo[cadastro].insert(chave, m_numero);
        QSet<QString> *const codigos[] = {&m_cargos, &m_lotacoes, &m_niveis}; // the codes a link may name
        codigos[cadastro]->insert(chave);
        return grava(size_t(cadastro) + 2, valores);
    }

    // Writes into the table of that index; a row the database refuses undoes the whole import,
    // and the failure names the line.
    bool grava(size_t tabela, const QVariantList &valores)
    {
        if (Leitor::grava(*m_insere[tabela], valores)) return true;
        Err().description = QStringLiteral("Linha %1: ").arg(m_numero) + Err().description;
        return false;
    }

    std::vector<std::unique_ptr<SqlQuery>> m_insere; // payroll, persons, positions, workplaces, levels
    QSet<QString> m_tiposCargo, m_ingressos, m_afastamentos, m_cargos, m_lotacoes, m_niveis;
    // By position, workplace and level: the codes the bimester held before the import, and those
    // the file wrote with the line that wrote each.
    QSet<QString> m_doBimestre[3];
    QHash<QString, qsizetype> m_doArquivo[3];
    QSet<QString> m_cpfs, m_cpfsBimestre, m_vinculos;
    QMap<qsizetype, QList<qsizetype>> m_repetidas; // line -> the lines of its link
    qint64 m_id = 0;
};

std::unique_ptr<Leitor> criaLeitor(const Definicao &d, const Contexto &c, const QHash<int, QString> &m, QStringList *log)
{
    switch (d.anexo) {
    case Anexo::Receita: return std::make_unique<LeitorReceita>(c, d, m, log);
    case Anexo::Despesa: return std::make_unique<LeitorCodigos>(kDespesa, c, d, m, log);
    case Anexo::DespFunc: return std::make_unique<LeitorCodigos>(kDespFunc, c, d, m, log);
    case Anexo::Licitacao: return std::make_unique<LeitorLicitacao>(c, d, m, log);
    case Anexo::Empenho: return std::make_unique<LeitorEmpenho>(c, d, m, log);
    case Anexo::Suprimento: return std::make_unique<LeitorSuprimento>(c, d, m, log);
    case Anexo::Pessoal: return std::make_unique<LeitorPessoal>(c, d, m, log);
    }
    return nullptr;
}

// The texts of the check codes, read once per import.
bool leMensagens(const QSqlDatabase &db, QHash<int, QString> *mensagens)
{
    SqlQuery q(db, QStringLiteral("SELECT codigo, descricao FROM tabMensagem"));
    if (!q.exec()) return false;
    while (q.next()) mensagens->insert(q.value(0).toInt(), q.text(1));
    // Codes a body database made before them does not list.
    for (int codigo : {437, 467})
        if (!mensagens->contains(codigo)) mensagens->insert(codigo, kTotalForaDaFaixa);
    return true;
}

} // namespace

std::optional<QList<EmpenhoSemProcesso>> empenhosSemProcesso(const QSqlDatabase &db, const QString &periodo,
                                                            const Arquivo &arquivo)
{
    // The processes that the file brings, by their lines of type "1".
    QSet<QString> trazidos;
    for (qsizetype i = arquivo.primeiraLinha; i + 1 < arquivo.quantidade(); ++i) {
        const QByteArrayView l = arquivo.linha(i);
        if (!l.isEmpty() && l[0] == '1') trazidos.insert(dobra(texto(l, leiaute::licitacao::Processo)));
    }
    // Commitments naming a process of the bimester that no other bimester holds.
    SqlQuery q(db, QStringLiteral("SELECT e.Numero_Empenho, e.BimReferencia, e.Processo_Licitacao FROM tabAnexo13Movimento p "
                                  "JOIN tabAnexo14Movimento e ON e.Processo_Licitacao = p.Numero_Processo "
                                  "WHERE p.BimReferencia = ? AND NOT EXISTS (SELECT 1 FROM tabAnexo13Movimento o "
                                  "WHERE o.Numero_Processo = p.Numero_Processo AND o.BimReferencia <> p.BimReferencia) "
                                  "ORDER BY e.Processo_Licitacao, e.BimReferencia, e.Numero_Empenho"));
    if (!q.exec({periodo})) return std::nullopt;
    QList<EmpenhoSemProcesso> lista;
    while (q.next())
        if (!trazidos.contains(dobra(q.text(2)))) lista << EmpenhoSemProcesso{q.text(0), q.text(1), q.text(2)};
    return lista;
}

TotaisEmpenhos::TotaisEmpenhos(const QSqlDatabase &db) : m_db(db) {}
TotaisEmpenhos::TotaisEmpenhos(const QSqlDatabase &db, qint64 ultimoPagamento, qint64 ultimaAnulacao)
    : m_db(db), m_ultimas(std::pair{ultimoPagamento, ultimaAnulacao})
{
}
TotaisEmpenhos::~TotaisEmpenhos() = default;

namespace {
// A column of a look-up's row as an amount: NULL as 0, anything but an integer (the REAL of a sum
// beyond the range, a value that is no amount) as the invalid amount.
Money comoValor(sqlite3_stmt *q, int coluna)
{
    switch (sqlite3_column_type(q, coluna)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return readSqlSum(qlonglong(sqlite3_column_int64(q, coluna)));
    default: return Money::invalid();
    }
}
} // namespace

bool TotaisEmpenhos::le(InstrucaoSqlite &q, std::initializer_list<QVariant> valores, std::initializer_list<Money *> colunas)
{
    int i = 0;
    for (const QVariant &v : valores)
        if (!q.vincula(++i, v)) return false;
    const int rc = sqlite3_step(q.stmt());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) q.falha();
    int coluna = 0;
    for (Money *m : colunas) *m = rc == SQLITE_ROW ? comoValor(q.stmt(), coluna++) : Money();
    sqlite3_reset(q.stmt());
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

InstrucaoSqlite &TotaisEmpenhos::instrucao(std::unique_ptr<InstrucaoSqlite> &q, const QString &sql)
{
    if (!q) q = std::make_unique<InstrucaoSqlite>(m_db, sql);
    return *q;
}

std::optional<std::pair<qint64, qint64>> TotaisEmpenhos::ultimasLinhas(const QSqlDatabase &db)
{
    InstrucaoSqlite q(db, QStringLiteral("SELECT COALESCE((SELECT max(rowid) FROM tabAnexo14Pagamentos), 0), "
                                         "COALESCE((SELECT max(rowid) FROM tabAnexo14Anulacoes), 0)"));
    if (!q.preparada()) return std::nullopt;
    if (sqlite3_step(q.stmt()) != SQLITE_ROW) {
        q.falha();
        return std::nullopt;
    }
    return std::pair{qint64(sqlite3_column_int64(q.stmt(), 0)), qint64(sqlite3_column_int64(q.stmt(), 1))};
}

std::optional<bool> TotaisEmpenhos::aceita(const QString &numeroEmpenho, qint64 valor)
{
    const Money maior = Money::fromRaw(kValorMaximo);
    if (!m_ultimas) {
        m_ultimas = ultimasLinhas(m_db);
        if (!m_ultimas) return std::nullopt;
    }
    const auto [ultimoPagamento, ultimaAnulacao] = *m_ultimas;
    // The greatest and least totals that any commitment had before (its payments' and its
    // annulments' apart, each from its covering index in one pass): a commitment whose rows of
    // the run keep it within range whatever it had is not looked up.
    if (!m_limites) {
        // Only fixed names go into the text (the aggregate, the column, the table); the last rows
        // are bound as ?1 (payments) and ?2 (annulments).
        struct Fonte {
            QLatin1String valor, tabela;
        };
        static const Fonte fontes[] = {
            {QLatin1String("Valor_Pago"), QLatin1String("tabAnexo14Pagamentos WHERE rowid <= ?1")},
            {QLatin1String("Valor_Anulado"), QLatin1String("tabAnexo14Anulacoes WHERE rowid <= ?2")},
        };
        QStringList partes;
        for (const QLatin1String agregado : {QLatin1String("max"), QLatin1String("min")})
            for (const Fonte &fonte : fontes)
                partes << QStringLiteral("(SELECT %1(t) FROM (SELECT %2 AS t FROM %3 GROUP BY Numero_Empenho))")
                              .arg(agregado, sqlSum(fonte.valor), fonte.tabela);
        std::unique_ptr<InstrucaoSqlite> q;
        Money maiorPago, maiorAnulado, menorPago, menorAnulado;
        if (!instrucao(q, QStringLiteral("SELECT ") + partes.join(QStringLiteral(", "))).preparada() ||
            !le(*q, {ultimoPagamento, ultimaAnulacao}, {&maiorPago, &maiorAnulado, &menorPago, &menorAnulado}))
            return std::nullopt;
        // A total beyond the range (invalid) leaves the bound invalid: every commitment is looked up.
        const auto alto = [](Money m) { return m.isValid() ? std::max(m, Money()) : m; };
        const auto baixo = [](Money m) { return m.isValid() ? std::min(m, Money()) : m; };
        m_limites = {alto(maiorPago) + alto(maiorAnulado), baixo(menorPago) + baixo(menorAnulado)};
    }
    Total &t = m_totais[dobra(numeroEmpenho)];
    const Money daCorrida = t.daCorrida + Money::fromRaw(valor);
    const Money comAlto = daCorrida + m_limites->first, comBaixo = daCorrida + m_limites->second;
    if (!t.gravado && comAlto.isValid() && comBaixo.isValid() && comAlto <= maior && comBaixo >= -maior) {
        t.daCorrida = daCorrida;
        return true;
    }
    if (!t.gravado) {
        // What was paid and annulled before, from the covering indexes by commitment.
        Money gravado;
        if (!instrucao(m_gravados, QStringLiteral("SELECT ") + anexo14::sqlPagoEAnulado(QStringLiteral("?"), true)).preparada() ||
            !le(*m_gravados, {numeroEmpenho, ultimoPagamento, numeroEmpenho, ultimaAnulacao}, {&gravado}))
            return std::nullopt;
        t.gravado = gravado;
    }
    const Money novo = *t.gravado + daCorrida;
    bool dentro = novo.isValid() && novo >= -maior;
    if (dentro && novo > maior) {
        // Beyond the greatest amount: only up to the commitment's value.
        Money empenhado;
        if (!instrucao(m_empenhado, QStringLiteral("SELECT Valor_Empenhado FROM tabAnexo14Movimento WHERE Numero_Empenho = ? LIMIT 1"))
                 .preparada() ||
            !le(*m_empenhado, {numeroEmpenho}, {&empenhado}))
            return std::nullopt;
        dentro = empenhado.isValid() && novo <= empenhado;
    }
    if (dentro) t.daCorrida = daCorrida;
    return dentro;
}

Verificador::Verificador(const Definicao &d, const Contexto &c, QStringList *log) : m_d(d), m_c(c), m_log(log) {}
Verificador::~Verificador() = default;

bool Verificador::prepara()
{
    if (!leMensagens(m_c.db, &m_mensagens)) return false;
    m_leitor = criaLeitor(m_d, m_c, m_mensagens, m_log);
    return m_leitor->prepara();
}

bool Verificador::processa(const Registro &r) { return m_leitor->processa(r); }
bool Verificador::recusado() const { return m_leitor->codigo() != 0; }

std::optional<bool> existeMovimento(const QSqlDatabase &db, const Definicao &d, const QString &periodo)
{
    SqlQuery q(db, withIdentifiers(QStringLiteral("SELECT 1 FROM {0} WHERE BimReferencia = ? LIMIT 1"), {d.tabelas[0].nome}));
    if (!q.exec({periodo})) return std::nullopt;
    return q.next();
}

bool anexaLog(const QString &caminho, const QStringList &linhas, QString *falha)
{
    // The log's name may stand for a pipe or a device: only a regular file is written, and the
    // opening never waits.
    const bool existia = QFileInfo::exists(caminho);
    QFile f;
    if (!openRegularFileToAppend(caminho, &f)) {
        *falha = Err().description;
        return false;
    }
    // Written straight to the file, so that nothing of a failed write waits in a buffer.
    const int fd = f.handle();
    const qint64 antes = f.size();
    QFile direto;
    QString motivo;
    bool gravado = direto.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered, QFileDevice::DontCloseHandle) &&
                   writeAll(direto, linhas.join(QString()).toUtf8());
    if (!gravado)
        motivo = fileErrorText(direto);
    else
        gravado = syncToDisk(fd, caminho, &motivo);
    // A log the import made is there after a power cut only once its folder is synced: before
    // the box that points the user to it.
    if (gravado && !existia) gravado = syncFolderOf(caminho, &motivo);
    direto.close();
    if (!gravado) {
        *falha = motivo;
        // A log that a failed write made, or its lines cut short, is not left behind: the file as
        // it was, or none.
        if (!existia && antes == 0) {
            f.close();
            QFile::remove(caminho);
        } else if (::ftruncate(fd, antes) != 0) {
            qWarning("ftruncate %s: %s", qUtf8Printable(caminho), std::strerror(errno));
        }
        return false;
    }
    f.close();
    return true;
}

Resultado importa(const Arquivo &arquivo, const Definicao &d, const Contexto &c, bool excluir, const Progresso &progresso)
{
    Resultado r;
    QStringList log;
    const auto fatal = [&r] {
        r.fim = Resultado::Fim::Fatal;
        r.falha = Err().description;
        r.armazenamento = Db::storageFault(Err());
    };
    if (arquivo.recusa != Recusa::Nenhuma || arquivo.linhas.size() < 2) {
        Err().set(QString::fromLatin1(kFailureSource), 3001, arquivo.mensagem);
        fatal();
        return r;
    }

    QHash<int, QString> mensagens;
    if (!leMensagens(c.db, &mensagens)) {
        fatal();
        return r;
    }

    const auto leitor = criaLeitor(d, c, mensagens, &log);
    QStringList logOrfaos;
    leitor->examina(arquivo, arquivo.primeiraLinha, arquivo.quantidade() - 1);
    {
        const BulkWriteCache cache(c.db);
        Transaction t(c.db);
        bool ok = t.started();
        // The commitments that the replacement leaves naming a process that is gone: logged
        // when it is committed.
        if (ok && excluir && d.anexo == Anexo::Licitacao) {
            const auto orfaos = empenhosSemProcesso(c.db, c.periodo, arquivo);
            ok = orfaos.has_value();
            for (const EmpenhoSemProcesso &e : orfaos.value_or(QList<EmpenhoSemProcesso>()))
                logOrfaos << LinhaLog(d.rotuloLog + QStringLiteral(" - Empenho : ") + e.empenho,
                                QStringLiteral("Empenho do bimestre ") + FormataPeriodo(e.bimestre) +
                                    QStringLiteral(" relacionado ao Processo de Licitação ") + e.processo +
                                    QStringLiteral(", excluído do bimestre e ausente do arquivo."));
            r.empenhosSemProcesso = int(orfaos.value_or(QList<EmpenhoSemProcesso>()).size());
        }
        if (ok && excluir)
            for (const Tabela &tabela : d.tabelas)
                ok = ok && execSql(c.db, withIdentifiers(QStringLiteral("DELETE FROM {0} WHERE BimReferencia = ?"), {tabela.nome}),
                                   {c.periodo});
        ok = ok && leitor->prepara();

        const qsizetype final = arquivo.quantidade() - 1; // the trailer
        const qsizetype total = arquivo.total();
        QElapsedTimer relogio;
        relogio.start();
        for (qsizetype i = 1; ok && i < final; ++i) {
            if (i >= arquivo.primeiraLinha) {
                ok = leitor->processa(LinhaArquivo(arquivo.linha(i), i + 1, c.periodo));
                ++r.processadas;
                if (ok && leitor->codigo() != 0) ++r.recusadas;
            }
            if (ok && progresso && relogio.elapsed() >= c.intervaloProgresso) {
                progresso(i + 1, total);
                relogio.restart();
            }
        }
        if (ok && progresso) progresso(total, total);
        ok = ok && t.commit();
        if (!ok) {
            fatal();
            t.rollback();
        }
    }
    r.gravadas = r.fim == Resultado::Fim::Fatal ? 0 : leitor->gravadas();
    if (r.fim != Resultado::Fim::Fatal) r.fim = r.recusadas ? Resultado::Fim::ComRecusas : Resultado::Fim::Sucesso;
    if (r.fim == Resultado::Fim::Fatal) r.empenhosSemProcesso = 0;
    else log = logOrfaos + log;
    if (!log.isEmpty()) r.logGravado = anexaLog(c.caminhoLog, log, &r.falhaLog);
    return r;
}

void LogRecusas::depoisDaLinha(bool recusada)
{
    if (recusada) ++m_recusadas;
    if (m_escritas >= kMaximo) {
        if (recusada) ++m_omitidas;
        m_linhas.clear();
    } else if (m_linhas.size() >= kLote) {
        escreve();
    }
}

void LogRecusas::fecha()
{
    if (m_omitidas)
        m_linhas << LinhaLog(m_rotulo, QStringLiteral("Mais %1 registro(s) recusado(s), não listado(s) neste arquivo.").arg(m_omitidas));
    escreve();
}

void LogRecusas::escreve()
{
    if (m_linhas.isEmpty()) return;
    if (m_ok) m_ok = anexaLog(m_caminho, m_linhas, &m_falha);
    m_escritas += m_linhas.size();
    m_linhas.clear();
}

} // namespace kova::importacao
