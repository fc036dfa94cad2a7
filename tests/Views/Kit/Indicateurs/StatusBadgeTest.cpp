// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Indicateurs/StatusBadge.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Champs/LabeledField.h"
#include "Views/support/Instantanes.h"

#include "support/SousLInterface.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// The look expected of each state. The colours are written out rather than taken from the palette,
// so a change in the palette makes the test fail instead of moving the expectation with it. The
// texts are UTF-8 and must be read with `fromUtf8`.
const struct {
    PhotoStatus status;
    const char* libelle;
    const char* symbole;
    QColor fond;
} etats[] = {
    {PhotoStatus::aTraiter, "À traiter", "circle.dashed", QColor(43, 47, 43)},
    {PhotoStatus::enAnalyse, "En analyse", "arrow.triangle.2.circlepath", QColor(43, 47, 43)},
    {PhotoStatus::pret, "Analysé", "checkmark.circle.fill", QColor(15, 127, 18)},
    {PhotoStatus::exportPartiel, "Export partiel", "exclamationmark.arrow.circlepath", QColor(168, 80, 12)},
    {PhotoStatus::exporte, "Exporté", "arrow.up.circle.fill", QColor(15, 127, 18)},
    {PhotoStatus::erreur, "Erreur", "exclamationmark.triangle.fill", QColor(168, 80, 12)},
};

// Sum of the differences per channel, from 0 for equal colours to 765 between black and white. It
// only serves to tell which of two colours a pixel is nearer.
int distance(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

// Some pixel of the zone (in points) is nearer the badge's text colour than the capsule's colour.
bool porteLEncre(const QImage& image, const QRect& zone, const QColor& fond)
{
    // One text colour serves all the states. Looking for the nearer colour, not an equal one,
    // allows for thin smoothed strokes that never reach the full colour.
    const QColor encre(241, 244, 241);
    // `right()` and `bottom()` are the last points inside a `QRect`, hence the inclusive bounds.
    for (int x = zone.left(); x <= zone.right(); ++x)
        for (int y = zone.top(); y <= zone.bottom(); ++y)
            if (distance(couleurA(image, x, y), encre) < distance(couleurA(image, x, y), fond))
                return true;
    return false;
}

} // namespace

TEST(AStatusBadge, paintsEachStateInItsFixedColourWithItsSymbolAndLabel)
{
    // The expected labels are in French, so the language is set for the whole test instead of
    // depending on the one in force.
    SousLInterface francais(LangueInterface::francais);
    for (const auto& e : etats) {
        SCOPED_TRACE(e.libelle);
        // Built outside the loop on appearances: the same badge is painted in both, so its colours
        // must hold through the change.
        StatusBadge badge(e.status);
        EXPECT_EQ(QString::fromUtf8(e.libelle), badge.texte());
        EXPECT_EQ(QString::fromUtf8(e.libelle), badge.accessibleName());
        EXPECT_EQ(QString::fromUtf8(e.symbole), StatusBadge::symbole(e.status));
        for (const auto apparence : {Apparence::claire, Apparence::sombre}) {
            AvecApparence a(apparence);
            const QImage image = rendu(badge);
            // Inside the capsule, past the label: the badge colour, the same in both appearances.
            EXPECT_TRUE(memeCouleur(e.fond, couleurA(image, badge.width() - 3, badge.height() / 2)));
            // The symbol's strokes, at the leading edge, are in the badge's text colour.
            const int cote = coteDeSymbole(badge.font());
            // The zone is only as wide as the symbol, starting after the margin, so that the
            // label's letters cannot pass for its strokes.
            EXPECT_TRUE(porteLEncre(image, QRect(badge.margeHorizontale(), 0, cote, badge.height()), e.fond));
        }
        // The state's raw value goes into the name, so the states do not overwrite each other's
        // snapshots.
        enregistrerInstantanes(badge, QStringLiteral("StatusBadge-") + rawValue(e.status));
    }
}

TEST(AStatusBadge, whenCompactShowsTheSymbolAloneWithFourPointsEachSide)
{
    StatusBadge large(PhotoStatus::erreur);
    StatusBadge compact(PhotoStatus::erreur, true);
    EXPECT_TRUE(compact.texte().isEmpty());
    EXPECT_EQ(4, compact.margeHorizontale());
    EXPECT_EQ(7, large.margeHorizontale());
    const QImage image = rendu(compact);
    // The symbol's side plus a margin of 4 on each side, with no room kept for the missing label.
    EXPECT_EQ(coteDeSymbole(compact.font()) + 8, tailleLogique(image).width());
    EXPECT_LT(image.width(), rendu(large).width());
    // One point below the top edge, above the symbol, the capsule's own colour shows.
    EXPECT_TRUE(memeCouleur(QColor(168, 80, 12), couleurA(image, compact.width() / 2, 1)));
    enregistrerInstantanes(compact, QStringLiteral("StatusBadge-compact"));
}

TEST(AStatusBadge, followsTheInterfaceLanguageAndItsState)
{
    // No language is set here: the last label expected is in French, so the test counts on French
    // being in force outside the inner block.
    StatusBadge badge(PhotoStatus::pret);
    const int largeurEnFrancais = badge.sizeHint().width();
    {
        // The existing badge is asked again without being told of the change, so its text has to
        // follow the language. It returns to French once this object goes out of scope.
        SousLInterface anglais(LangueInterface::anglais);
        EXPECT_EQ(QStringLiteral("Analysed"), badge.texte());
    }
    badge.setStatus(PhotoStatus::exportPartiel);
    EXPECT_EQ(QStringLiteral("Export partiel"), badge.texte());
    // A longer label must widen the size hint at once, or a layout would cut it at the old width.
    EXPECT_GT(badge.sizeHint().width(), largeurEnFrancais);
    EXPECT_EQ(CouleurDePalette::badgeOrange, StatusBadge::couleurDuFond(badge.status()));
}

TEST(ALabeledField, putsTheCaptionFourPointsAboveTheContentAndNothingElseWhenBare)
{
    QLineEdit* champ = new QLineEdit;
    LabeledField vue(QStringLiteral("Titre"), champ);
    vue.resize(300, vue.sizeHint().height());
    disposer(vue);
    EXPECT_EQ(QStringLiteral("Titre"), vue.titre()->text());
    // Parts that were not given are not created at all, and the accessors return null.
    EXPECT_EQ(nullptr, vue.symbole());
    EXPECT_EQ(nullptr, vue.indication());
    // `bottom()` is the last row inside a `QRect`, so 1 is added to get the first free one. A
    // caption 16 high from the top ends at row 15, and with a spacing of 4 the content starts at
    // 20.
    EXPECT_EQ(vue.titre()->geometry().bottom() + 1 + LabeledField::espacement, champ->geometry().top());
    // The content ends exactly at the bottom of the view: no room is kept for the absent hint.
    EXPECT_EQ(vue.height(), champ->geometry().bottom() + 1);
    EXPECT_EQ(0, vue.titre()->x());
    EXPECT_EQ(QFont::Medium, vue.titre()->font().weight());
}

TEST(ALabeledField, showsItsSymbolBeforeTheCaptionAndWrapsALongHintUnderTheControl)
{
    AvecApparence claire(Apparence::claire);
    QLineEdit* champ = new QLineEdit;
    const QString longue = QStringLiteral("Une indication assez longue pour ne pas tenir sur une seule ligne de "
                                          "deux cents points de large, qui doit passer à la ligne.");
    LabeledField vue(QStringLiteral("Lieu"), champ, QStringLiteral("magnifyingglass"), longue);
    // `heightForWidth` gives a negative value when the height does not depend on the width; the
    // size hint then serves instead.
    vue.resize(200, vue.heightForWidth(200) > 0 ? vue.heightForWidth(200) : vue.sizeHint().height());
    disposer(vue);
    ASSERT_NE(nullptr, vue.symbole());
    ASSERT_NE(nullptr, vue.indication());
    EXPECT_LT(vue.symbole()->geometry().right(), vue.titre()->x());
    EXPECT_EQ(longue, vue.indication()->text());
    EXPECT_GT(vue.indication()->y(), champ->geometry().bottom());
    // Wrapped: taller than one line, never wider than the field.
    EXPECT_GT(vue.indication()->height(), 2 * QFontMetrics(vue.indication()->font()).height() - 2);
    // An unwrapped hint would ask for more than the 200 points of the view.
    EXPECT_LE(vue.indication()->width(), 200);
    // Captions are in the secondary text colour of the appearance.
    EXPECT_EQ(Palette::texteSecondaire(vue.palette()), vue.titre()->palette().color(QPalette::WindowText));
    {
        // The appearance changes while the view exists, so the hint has to take its colour again
        // rather than keep the one it was built with.
        AvecApparence sombre(Apparence::sombre);
        EXPECT_EQ(Palette::texteSecondaire(vue.palette()), vue.indication()->palette().color(QPalette::WindowText));
        EXPECT_EQ(Apparence::sombre, apparenceDe(vue.palette()));
    }
    enregistrerInstantanes(vue, QStringLiteral("LabeledField"));
}
