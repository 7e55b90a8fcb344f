// Icons made on first use and the program's style: nothing is made before the icon is used, and
// what shows is what the icon made (or the base style) shows.
#include "IconeAdiado.h"
#include "TestMain.h"

#include <QPainter>
#include <QStyleFactory>
#include <QTest>
#include <memory>

using namespace kova;

namespace {
// Builds an icon from two solid pixmaps, a 16x16 red one and a 32x32 blue one, so the chosen size
// shows in the pixels: a 24x24 request must pick or scale one of them, and any different choice
// changes the image.
QIcon duasCores()
{
    QIcon icone;
    for (const auto &[lado, cor] : {std::pair{16, Qt::red}, std::pair{32, Qt::blue}}) {
        QPixmap p(lado, lado);
        p.fill(cor);
        icone.addPixmap(p);
    }
    return icone;
}
} // namespace

class TestIconeAdiado : public QObject {
    Q_OBJECT
private slots:
    // The rows cover both exact sizes, a 24 between them that forces scaling, and the Disabled
    // mode, whose pixmap Qt derives from the normal one.
    void feitoNoPrimeiroUsoEIgualAoFeito_data()
    {
        QTest::addColumn<QSize>("tamanho");
        QTest::addColumn<int>("modo");
        QTest::newRow("16 normal") << QSize(16, 16) << int(QIcon::Normal);
        QTest::newRow("32 normal") << QSize(32, 32) << int(QIcon::Normal);
        QTest::newRow("24 scaled") << QSize(24, 24) << int(QIcon::Normal);
        QTest::newRow("16 disabled") << QSize(16, 16) << int(QIcon::Disabled);
    }
    void feitoNoPrimeiroUsoEIgualAoFeito()
    {
        QFETCH(QSize, tamanho);
        QFETCH(int, modo);
        // Counts calls of the maker: zero right after the icon is made, one after every query and
        // paint, so the maker runs once however many uses follow.
        int feitos = 0;
        const QIcon feito = duasCores();
        const QIcon icone = iconeAdiado([&] {
            ++feitos;
            return duasCores();
        });
        QCOMPARE(feitos, 0);
        const auto m = QIcon::Mode(modo);
        // Each query is compared against an icon built directly, for the same size and mode.
        QCOMPARE(icone.pixmap(tamanho, m).toImage(), feito.pixmap(tamanho, m).toImage());
        QCOMPARE(icone.actualSize(tamanho, m), feito.actualSize(tamanho, m));
        QCOMPARE(icone.availableSizes(m), feito.availableSizes(m));
        QImage a(40, 40, QImage::Format_ARGB32_Premultiplied), b = a;
        a.fill(Qt::transparent);
        b.fill(Qt::transparent);
        {
            QPainter pa(&a), pb(&b);
            // A 24x24 target inside a 40x40 image, offset by 4, so a size or alignment difference
            // shows as different pixels.
            icone.paint(&pa, QRect(4, 4, 24, 24), Qt::AlignCenter, m);
            feito.paint(&pb, QRect(4, 4, 24, 24), Qt::AlignCenter, m);
        }
        QCOMPARE(a, b);
        QCOMPARE(feitos, 1);
        QVERIFY(!icone.isNull());
    }

    // The style's standard icons are those of the style it stands on (a missing one missing too),
    // made when first used.
    void estiloComoOBase()
    {
        const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
        EstiloDoPrograma estilo(QStringLiteral("Fusion"));
        for (auto icone : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
                           QStyle::SP_TitleBarMaxButton, QStyle::SP_TitleBarCloseButton, QStyle::SP_DialogOkButton,
                           QStyle::SP_ArrowDown, QStyle::SP_CustomBase}) {
            QCOMPARE(estilo.standardIcon(icone, nullptr, nullptr).isNull(), base->standardIcon(icone, nullptr, nullptr).isNull());
            // Small, exact and large sizes, so scaled and unscaled pixmaps of each standard icon
            // are both compared.
            for (int lado : {8, 16, 32})
                QCOMPARE(estilo.standardIcon(icone, nullptr, nullptr).pixmap(lado).toImage(),
                         base->standardIcon(icone, nullptr, nullptr).pixmap(lado).toImage());
        }
    }
};

KOVA_TEST_CLASS(TestIconeAdiado)
#include "test_iconeadiado.moc"
