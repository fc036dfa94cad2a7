// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Bandeaux/BarreDeProgressionDuLot.h"
#include "Views/Kit/Bandeaux/CroixDeFermeture.h"
#include "Views/Kit/Bandeaux/FermetureDeBarre.h"
#include "Views/Kit/Bandeaux/ManualModeBanner.h"
#include "Views/Kit/Barres/BoutonDeBarre.h"
#include "Views/Kit/Base/Logos.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/Kit/Champs/StyleDeChamp.h"
#include "Views/Kit/Indicateurs/EmptyLibraryView.h"
#include "Views/Kit/Indicateurs/LigneDeCout.h"
#include "Views/Kit/Indicateurs/SoldeDeCredits.h"
#include "Views/Kit/Indicateurs/StatusBadge.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/Kit/Survol.h"
#include "Views/Kit/Tags/AideMotsCles.h"
#include "Views/Kit/Tags/CouleursDeTag.h"
#include "Views/Kit/Tags/TagChip.h"
#include "Views/support/Instantanes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The system font at a point size for the scope (GNOME's default is 11 points, KDE's 10, the
// offscreen platform's fallback 9); widgets made inside take their text styles from it.
class AvecPolice {
public:
    // Copies the whole application font before changing anything, so the destructor can put back
    // exactly what was there. Family and weight stay as they were; only the point size is
    // replaced.
    explicit AvecPolice(int points) : precedente(QApplication::font())
    {
        QFont f = precedente;
        f.setPointSize(points);
        QApplication::setFont(f);
    }
    // Runs on every way out of the scope, including the early return of a failed ASSERT, so one
    // failing test does not leave its font size to the next.
    ~AvecPolice() { QApplication::setFont(precedente); }
    // A copy would put the font back a second time, at the end of its own life, and could undo a
    // size set in between.
    AvecPolice(const AvecPolice&) = delete;
    AvecPolice& operator=(const AvecPolice&) = delete;

private:
    QFont precedente;
};

// Each size multiplies the passes: with two appearances, one case is drawn four times.
constexpr int taillesDePolice[] = {9, 11};

// Ends both the trace and the picture's file name. Dark at 9 points gives "-9pt-sombre", so the
// four passes of a case write four different files.
QString suffixe(Apparence apparence, int points)
{
    return u"-%1pt-%2"_s.arg(points).arg(apparence == Apparence::sombre ? u"sombre"_s : u"clair"_s);
}

// mkpath succeeds when the directory already exists, so this can be called for each picture. A
// failed save is reported with the picture's name and does not stop the test.
void enregistrer(const QImage& image, const QString& nom)
{
    QDir().mkpath(dossierDesInstantanes());
    EXPECT_TRUE(image.save(dossierDesInstantanes() + u'/' + nom + suffixeDEchelle() + u".png"_s)) << nom.toStdString();
}

// The rectangle of `partie` in the coordinates of `racine`.
QRect zoneDe(const QWidget& racine, const QWidget& partie)
{
    // mapTo needs `racine` to be an ancestor of `partie`, and the answer holds only once the
    // layout has run, so callers ask after rendu or disposer. The result is in widget coordinates,
    // not in the pixels of a scaled image.
    return {partie.mapTo(&racine, QPoint(0, 0)), partie.size()};
}

// Every shown part lies inside its parent, and every label is given at least the room its text
// asks for: nothing is cut.
testing::AssertionResult rienNeDeborde(const QWidget& racine)
{
    // The search is recursive, so parts nested at any depth are visited. The first part that fails
    // ends the scan and names itself in the message.
    for (const QWidget* partie : racine.findChildren<QWidget*>()) {
        // isVisibleTo tells whether the part would show if `racine` were shown, so explicitly
        // hidden parts are skipped: the layout gives them no room and their geometry means
        // nothing.
        if (!partie->isVisibleTo(&racine) || partie->parentWidget() == nullptr)
            continue;
        const QString nom = QString::fromUtf8(partie->metaObject()->className());
        // geometry() is expressed in the parent's coordinates, the same as the parent's own
        // rect(), so the two compare directly. A part that touches the edge from inside still
        // passes.
        if (!partie->parentWidget()->rect().contains(partie->geometry()))
            return testing::AssertionFailure() << nom.toStdString() << " leaves its parent";
        if (const auto* libelle = qobject_cast<const QLabel*>(partie)) {
            // The height a wrapped label needs depends on the width it was given, so it is asked
            // for that width. An unwrapped label must get both the height and the width of its
            // size hint; a wrapped one may be narrower than its hint, because its text can take
            // more lines.
            const int hauteur
                = libelle->wordWrap() ? libelle->heightForWidth(libelle->width()) : libelle->sizeHint().height();
            if (libelle->height() < hauteur || (!libelle->wordWrap() && libelle->width() < libelle->sizeHint().width()))
                return testing::AssertionFailure() << "the label \"" << libelle->text().toStdString() << "\" is cut";
        }
        // Only the width of the title itself is required here, without any padding. The padding of
        // the banner's button has its own test at the end.
        if (const auto* bouton = qobject_cast<const QPushButton*>(partie);
            bouton != nullptr && bouton->width() < bouton->fontMetrics().horizontalAdvance(bouton->text()))
            return testing::AssertionFailure() << "the button \"" << bouton->text().toStdString() << "\" is cut";
    }
    return testing::AssertionSuccess();
}

// A kit widget on a plain window, 8 points from its edges, so that what it draws is measured
// against the window it sits on.
class SurUneFenetre : public QWidget {
public:
    // Adding `vue` to the layout makes it a child of this window, which then deletes it; the tests
    // must not delete it themselves. The default `taille` is an invalid size, which leaves the
    // widget free to follow the layout.
    explicit SurUneFenetre(QWidget* vue, QSize taille = {})
    {
        setAutoFillBackground(true);
        auto* pile = new QVBoxLayout(this);
        pile->setContentsMargins(8, 8, 8, 8);
        pile->addWidget(vue);
        if (taille.isValid())
            vue->setFixedSize(taille);
    }
};

// One area to measure in a rendered window. `quoi` names it in the failure message and `minimum`
// is the lowest contrast ratio it may have.
struct Zone {
    std::string quoi;
    QRect rectangle;
    double minimum;
};

// Holds functions and not widgets, because each pass needs a new widget made under its own palette
// and font. `nom` also goes into the picture's file name, so two cases with the same name would
// overwrite each other's pictures.
struct CasDeLisibilite {
    const char* nom;
    // The widget, made in the current appearance and font.
    std::function<QWidget*()> fabriquer;
    // Its texts (4.5:1) and symbols (3:1), once laid out, in the window's coordinates.
    std::function<std::vector<Zone>(const QWidget& fenetre, QWidget& vue)> zones;
};

// Shared by the legibility, border, state, chevron and menu tests, so a change to these texts
// affects all of them.
QList<ChoixDeMenu> langues()
{
    return {{1, u"Français"_s}, {2, u"English"_s}, {3, u"Deutsch"_s}};
}

BoutonDeBarre* boutonDeBarre()
{
    // The symbol's colour is given as a function that reads the palette of the widget passed to
    // it, not as a fixed colour, so it can differ between the light and dark passes.
    auto* icone = new VueDeSymbole(u"magnifyingglass"_s, police(StyleDeTexte::body),
        [](const QWidget* w) { return Palette::textePrincipal(w->palette()); });
    return new BoutonDeBarre(u"Importer"_s, std::nullopt, true, false, {}, icone);
}

// A running strip has the title "Traduction 4 / 10" and no second line; a finished one has "2
// photos en échec" and a second line. The legibility case uses the finished one because it
// measures that second line and the warning.
BarreDeProgressionDuLot* bandeDeLot(bool enCours)
{
    // `enCours` is captured by value because the strip keeps this function and may call it after
    // bandeDeLot has returned.
    AccesAuLot acces{[enCours] {
                         return EtatDUnLot{enCours, 0.4, enCours ? u"Traduction 4 / 10"_s : u"2 photos en échec"_s,
                             enCours ? std::nullopt : std::optional(u"À relancer depuis la fenêtre de traduction."_s),
                             3};
                     },
        {}, {}};
    return new BarreDeProgressionDuLot(std::move(acces), {});
}

// The text of a chip: its whole width but the cross.
QRect texteDeLaPastille(const QWidget& fenetre, const TagChip& puce)
{
    // The cross is cut off so that its ink is not measured as text. QRect's right edge is
    // inclusive, hence the minus one: with a cross starting at x = 70, the text area ends at 69. A
    // chip without a cross keeps its whole width.
    QRect r = zoneDe(fenetre, puce);
    if (puce.croix() != nullptr)
        r.setRight(zoneDe(fenetre, *puce.croix()).left() - 1);
    return r;
}

// Built once, on the first call. Each `zones` function casts its widget without a check, so it
// must stay paired with the `fabriquer` that makes that very type.
const std::vector<CasDeLisibilite>& casDeLisibilite()
{
    static const std::vector<CasDeLisibilite> cas{
        {"EmptyLibraryView", [] { return new EmptyLibraryView([] {}); },
            [](const QWidget& f, QWidget& v) {
                auto& vue = static_cast<EmptyLibraryView&>(v);
                return std::vector<Zone>{{"import button", zoneDe(f, *vue.boutonImporter()), 4.5},
                    {"title", zoneDe(f, *vue.titre()), 4.5}, {"explanation", zoneDe(f, *vue.explication()), 4.5}};
            }},
        {"ChampDeRecherche",
            [] { return new ChampDeRecherche(u"Rechercher"_s, TailleDeControle::normale, PorteeDeRecherche::tout); },
            [](const QWidget& f, QWidget& v) {
                std::vector<Zone> zones;
                // The magnifier is picked out as the visible tool button in the left half of the
                // field, which leaves out any button at the right end. The count is checked
                // because an empty list would otherwise let the case pass without measuring
                // anything.
                for (const QToolButton* bouton : v.findChildren<QToolButton*>())
                    if (bouton->isVisible() && bouton->x() < v.width() / 2)
                        zones.push_back({"magnifier", zoneDe(f, *bouton), 3.0});
                EXPECT_EQ(1u, zones.size());
                return zones;
            }},
        {"LogoHorizontal", [] { return new LogoHorizontal(40); },
            [](const QWidget& f, QWidget& v) {
                QRect nom = zoneDe(f, v);
                // Skips the left three tenths and measures only the rest as text: in a logo 200
                // wide, the area starts 60 from its left edge.
                nom.setLeft(nom.left() + nom.width() * 3 / 10);
                return std::vector<Zone>{{"name", nom, 4.5}};
            }},
        {"MenuDeroulant", [] { return new MenuDeroulant(1, langues(), false); },
            [](const QWidget& f, QWidget& v) {
                const EtiquetteDeMenu& e = *static_cast<MenuDeroulant&>(v).etiquette();
                const QRect r = zoneDe(f, e);
                // Splits the label into text and chevron. With r from 0 to 99 and a chevron 12
                // wide, the text covers 0 to 86 and the chevron 88 to 99; column 87 between them
                // belongs to neither.
                const int chevron = e.coteDuChevron();
                return std::vector<Zone>{{"label", r.adjusted(0, 0, -chevron - 1, 0), 4.5},
                    {"chevron", QRect(r.right() - chevron + 1, r.top(), chevron, r.height()), 3.0}};
            }},
        {"ManualModeBanner", [] { return new ManualModeBanner(ManualModeBanner::Reason::notSignedIn, {}, [] {}); },
            [](const QWidget& f, QWidget& v) {
                auto& b = static_cast<ManualModeBanner&>(v);
                return std::vector<Zone>{{"title", zoneDe(f, *b.titre()), 4.5}, {"detail", zoneDe(f, *b.detail()), 4.5},
                    {"symbol", zoneDe(f, *b.symbole()), 3.0}, {"cross", zoneDe(f, *b.boutonDeFermeture()), 3.0},
                    {"button", zoneDe(f, *b.bouton()), 4.5}};
            }},
        {"BarreDeProgressionDuLot", [] { return bandeDeLot(false); },
            [](const QWidget& f, QWidget& v) {
                auto& b = static_cast<BarreDeProgressionDuLot&>(v);
                return std::vector<Zone>{{"title", zoneDe(f, *b.titre()), 4.5},
                    {"second line", zoneDe(f, *b.secondeLigne()), 4.5}, {"credits", zoneDe(f, *b.credits()), 4.5},
                    {"warning", zoneDe(f, *b.avertissement()), 3.0},
                    {"cross", zoneDe(f, *b.fermeture()->boutonDeFermeture()), 3.0}};
            }},
        {"TagChip", [] { return new TagChip(u"montagne"_s, false, [] {}); },
            [](const QWidget& f, QWidget& v) {
                auto& puce = static_cast<TagChip&>(v);
                return std::vector<Zone>{
                    {"text", texteDeLaPastille(f, puce), 4.5}, {"cross", zoneDe(f, *puce.croix()), 3.0}};
            }},
        {"TagChip-surligne", [] { return new TagChip(u"montagne"_s, true, [] {}); },
            [](const QWidget& f, QWidget& v) {
                auto& puce = static_cast<TagChip&>(v);
                return std::vector<Zone>{
                    {"text", texteDeLaPastille(f, puce), 4.5}, {"cross", zoneDe(f, *puce.croix()), 3.0}};
            }},
        {"SoldeDeCredits-bas", [] { return new SoldeDeCredits(12, {}); },
            [](const QWidget& f, QWidget& v) {
                return std::vector<Zone>{{"count", zoneDe(f, v), 4.5}};
            }},
        {"SoldeDeCredits", [] { return new SoldeDeCredits(1250, {}); },
            [](const QWidget& f, QWidget& v) {
                return std::vector<Zone>{{"count", zoneDe(f, v), 4.5}};
            }},
        {"BoutonDeBarre", [] { return boutonDeBarre(); },
            [](const QWidget& f, QWidget& v) {
                auto& b = static_cast<BoutonDeBarre&>(v);
                return std::vector<Zone>{
                    {"title", zoneDe(f, *b.titreDeroulant()), 4.5}, {"icon", zoneDe(f, *b.icone()), 3.0}};
            }},
        {"StatusBadge", [] { return new StatusBadge(PhotoStatus::exportPartiel); },
            [](const QWidget& f, QWidget& v) {
                return std::vector<Zone>{{"label", zoneDe(f, v), 4.5}};
            }},
        {"LigneDeCout", [] { return new LigneDeCout(u"12 photos"_s, 12); },
            [](const QWidget& f, QWidget& v) {
                return std::vector<Zone>{{"line", zoneDe(f, v), 4.5}};
            }},
        {"AideMotsCles", [] { return new AideMotsCles; },
            [](const QWidget& f, QWidget& v) {
                return std::vector<Zone>{{"help", zoneDe(f, *static_cast<AideMotsCles&>(v).etiquette()), 4.5}};
            }},
        {"NuancierDeTag", [] { return new NuancierDeTag(CouleurDeTag::bleu); },
            [](const QWidget& f, QWidget& v) {
                return std::vector<Zone>{
                    {"no colour", zoneDe(f, *static_cast<NuancierDeTag&>(v).pastilles().front()), 3.0}};
            }},
    };
    return cas;
}

} // namespace

// Every text the kit draws reads at 4.5:1 and every symbol at 3:1 against what it is drawn on,
// light and dark, at the fallback font's size and at GNOME's; nothing is cut at either size.
TEST(TheKitsWidgets, drawTheirTextsAndSymbolsLegiblyInBothAppearancesAtBothFontSizes)
{
    // Each pass builds the widget, renders its window, measures the zones, checks that nothing is
    // cut and saves the picture. Only EXPECT is used, so one bad zone does not hide the others.
    for (const CasDeLisibilite& c : casDeLisibilite())
        for (const Apparence apparence : {Apparence::claire, Apparence::sombre})
            for (const int points : taillesDePolice) {
                SCOPED_TRACE(std::string(c.nom) + suffixe(apparence, points).toStdString());
                // The appearance and the font must be set before the widget is made, since it
                // takes its text styles at that moment. Being declared first, they are also undone
                // last, after the window and its widget are gone.
                AvecApparence a(apparence);
                AvecPolice p(points);
                QWidget* vue = c.fabriquer();
                SurUneFenetre fenetre(vue);
                // The empty view gets a fixed window of 760 by 520. Widgets that can expand
                // sideways get a width of 640 with the height they ask for, and the others are not
                // resized here.
                if (qobject_cast<EmptyLibraryView*>(vue) != nullptr)
                    fenetre.resize(760, 520);
                else if (vue->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag)
                    fenetre.resize(640, fenetre.sizeHint().height());
                // Rendering comes before the zones are asked for, because their rectangles are
                // read from the laid-out widgets.
                const QImage image = rendu(fenetre);
                for (const Zone& z : c.zones(fenetre, *vue)) {
                    const Encre e = encreDans(image, z.rectangle);
                    EXPECT_GE(e.contraste, z.minimum)
                        << z.quoi << ": " << e.encre.name().toStdString() << " on " << e.fond.name().toStdString();
                }
                EXPECT_TRUE(rienNeDeborde(fenetre));
                // Saved even when a check above has failed, so there is a picture to look at for
                // the failure.
                enregistrer(image, u"Lisibilite-"_s + QString::fromUtf8(c.nom) + suffixe(apparence, points));
            }
}

// The border of a control stands out 3:1 from the window around it and from its own background.
TEST(TheKitsControls, drawABorderThatStandsOutFromTheWindowAndFromTheirInside)
{
    // Each control is made by a function because it is needed once per appearance. The last one is
    // a plain QLineEdit that gets its border from StyleDeChamp alone.
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> controles{
        {"MenuDeroulant", [] { return new MenuDeroulant(1, langues(), false); }},
        {"ChampDeRecherche", [] { return new ChampDeRecherche(u""_s, TailleDeControle::normale); }},
        {"StyleDeChamp",
            [] {
                auto* champ = new QLineEdit;
                StyleDeChamp::appliquer(champ, 6);
                return champ;
            }},
    };
    for (const auto& [nom, fabriquer] : controles)
        for (const Apparence apparence : {Apparence::claire, Apparence::sombre}) {
            SCOPED_TRACE(std::string(nom) + (apparence == Apparence::sombre ? " dark" : " light"));
            AvecApparence a(apparence);
            QWidget* vue = fabriquer();
            SurUneFenetre fenetre(vue);
            fenetre.resize(300, fenetre.sizeHint().height());
            const QImage image = rendu(fenetre);
            const QRect r = zoneDe(fenetre, *vue);
            // The column at three quarters of the width keeps the samples away from the corners. A
            // control 284 wide that starts at 8 is sampled at x = 8 + 213 = 221.
            const int x = r.left() + r.width() * 3 / 4;
            const QColor bord = couleurA(image, x, r.top());
            // Four above the top edge is still inside the window's margin of 8, so this sample is
            // the window's background. The next one, two below the edge, must fall inside the
            // control, which a thicker border would prevent.
            EXPECT_GE(contraste(bord, couleurA(image, x, r.top() - 4)), 3.0) << bord.name().toStdString();
            EXPECT_GE(contraste(bord, couleurA(image, x, r.top() + 2)), 3.0) << bord.name().toStdString();
        }
}

namespace {

// The cases fill these fields by position, so their order matters: a single `false` after the
// function turns off the pressed check, and `true, false` turns off only the focus check.
struct CasDEtat {
    const char* nom;
    // The widget laid out in the window, and the clickable part of it whose states are shown.
    std::function<std::pair<QWidget*, QWidget*>()> fabriquer;
    // When true, the clickable part must be a QAbstractButton, because the pressed state is set
    // through setDown.
    bool sePresse = true;
    // When true, one Tab from the line edit before the widget must land on the clickable part
    // itself.
    bool prendLeFocus = true;
    // The colour of its focus ring: the palette's focus colour, or its text on a part filled with it.
    QPalette::ColorRole anneau = QPalette::Highlight;
};

// The pixels of the image within `tolerance` of `couleur` on each channel.
int pixelsDe(const QImage& image, const QColor& couleur, int tolerance = 24)
{
    // Counts image pixels, not points: at a device pixel ratio of 2, one point counts for four.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += memeCouleur(couleur, image.pixelColor(x, y), tolerance) ? 1 : 0;
    return n;
}

// For a widget that is clickable as a whole: what is laid out and what is acted on are the same.
std::pair<QWidget*, QWidget*> seul(QWidget* w)
{
    return {w, w};
}

// The pair returned by each case puts the widget to lay out first and the part to act on second.
// The second must be the first or lie inside it, or its position in the window could not be
// computed.
const std::vector<CasDEtat>& casDEtat()
{
    static const std::vector<CasDEtat> cas{
        {"BoutonDeBarre", [] { return seul(boutonDeBarre()); }},
        {"CroixDeFermeture", [] { return seul(new CroixDeFermeture); }},
        {"SoldeDeCredits", [] { return seul(new SoldeDeCredits(1250, {})); }},
        {"PastilleDuNuancier", [] { return seul(new PastilleDuNuancier(CouleurDeTag::rouge)); }},
        {"PastilleDuNuancier-aucune", [] { return seul(new PastilleDuNuancier(std::nullopt)); }},
        {"MenuDeroulant", [] { return seul(new MenuDeroulant(1, langues(), false)); }, false},
        {"EmptyLibraryView-importer",
            [] {
                auto* vue = new EmptyLibraryView([] {});
                return std::pair<QWidget*, QWidget*>{vue, vue->boutonImporter()};
            },
            true, true, QPalette::HighlightedText},
        {"TagChip-croix",
            [] {
                // The whole chip is laid out, but only its cross is hovered, pressed and disabled.
                // Its focus check is off.
                auto* puce = new TagChip(u"montagne"_s, false, [] {});
                return std::pair<QWidget*, QWidget*>{puce, puce->croix()};
            },
            true, false},
    };
    return cas;
}

// A window with a line edit before the widget, from which Tab brings the focus to it.
class FenetreDEtats : public QWidget {
public:
    // The line edit is added first, which puts it before the widget in the window's tab order.
    // Both become children of the window and are deleted with it.
    explicit FenetreDEtats(QWidget* vue) : avant(new QLineEdit)
    {
        setAutoFillBackground(true);
        auto* pile = new QVBoxLayout(this);
        pile->setContentsMargins(8, 8, 8, 8);
        pile->addWidget(avant);
        // The left alignment keeps the widget at the width it asks for; without it, the layout
        // would stretch it across the window.
        pile->addWidget(vue, 0, Qt::AlignLeft);
    }
    QLineEdit* avant;
};

} // namespace

// Each clickable part of the kit looks different hovered, pressed, focused by the keyboard and
// disabled than at rest, so that the pointer's and the keyboard's position can be seen.
TEST(TheKitsClickableWidgets, lookDifferentHoveredPressedFocusedAndDisabled)
{
    // One picture at rest is the reference for all the states of a pass. Each state is therefore
    // undone before the next one is drawn, or a difference could come from the state before.
    for (const CasDEtat& c : casDEtat())
        for (const Apparence apparence : {Apparence::claire, Apparence::sombre})
            for (const int points : taillesDePolice) {
                SCOPED_TRACE(std::string(c.nom) + suffixe(apparence, points).toStdString());
                AvecApparence a(apparence);
                AvecPolice p(points);
                const auto [vue, cible] = c.fabriquer();
                FenetreDEtats fenetre(vue);
                if (qobject_cast<EmptyLibraryView*>(vue) != nullptr)
                    fenetre.resize(640, 460);
                disposer(fenetre);
                // hasFocus is true only in the active window, so the focus check below depends on
                // this wait. If the window never becomes active, the whole test stops here.
                QApplication::setActiveWindow(&fenetre);
                ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
                // Keeps the focus away from the clickable part, so the picture at rest cannot
                // already contain its focus ring.
                fenetre.avant->setFocus(Qt::OtherFocusReason);

                // Two points are added on each side to take in a ring drawn just outside the part:
                // 24 by 24 becomes 28 by 28.
                const QRect zone = zoneDe(fenetre, *cible).adjusted(-2, -2, 2, 2);
                // Renders the window again at each call and cuts out the zone, so the picture
                // shows the state at the time of the call.
                const auto image = [&] { return decoupe(rendu(fenetre), zone); };
                const auto garder = [&](const QImage& i, const QString& etat) {
                    enregistrer(i, u"Etats-"_s + QString::fromUtf8(c.nom) + u'-' + etat + suffixe(apparence, points));
                };
                const QImage repos = image();
                garder(repos, u"repos"_s);

                entrer(*cible);
                const QImage survol = image();
                // The pointer leaves before the next picture, so the pressed state is not drawn
                // over a hovered one.
                sortir(*cible);
                garder(survol, u"survol"_s);
                EXPECT_GT(partDifferente(repos, survol, 12), 0.02) << "hovered";

                if (c.sePresse) {
                    auto* bouton = qobject_cast<QAbstractButton*>(cible);
                    ASSERT_NE(nullptr, bouton);
                    // setDown changes the look without emitting clicked, so the action behind the
                    // button does not run.
                    bouton->setDown(true);
                    const QImage presse = image();
                    bouton->setDown(false);
                    garder(presse, u"presse"_s);
                    EXPECT_GT(partDifferente(repos, presse, 12), 0.02) << "pressed";
                }

                if (c.prendLeFocus) {
                    // A real Tab key gives the focus with the keyboard's reason, which a widget
                    // can tell apart from other causes when it decides whether to draw its ring.
                    QTest::keyClick(fenetre.avant, Qt::Key_Tab);
                    EXPECT_TRUE(cible->hasFocus());
                    const QImage focus = image();
                    // Gives the focus back to the line edit, so the disabled picture is taken
                    // without a ring.
                    fenetre.avant->setFocus(Qt::OtherFocusReason);
                    garder(focus, u"focus"_s);
                    EXPECT_GT(partDifferente(repos, focus, 12), 0.02) << "focused by the keyboard";
                    // A ring in the focus colour: new pixels of it at least half way round the part.
                    const QColor couleurDuFocus = cible->palette().color(c.anneau);
                    // The picture at rest is subtracted because the part may already contain this
                    // colour. Width plus height is half the perimeter: a part of 24 by 24 needs
                    // more than 48 new pixels at a ratio of 1, and more than 96 at 2.
                    EXPECT_GT(pixelsDe(focus, couleurDuFocus) - pixelsDe(repos, couleurDuFocus),
                        (cible->width() + cible->height()) * focus.devicePixelRatio())
                        << "a ring of " << couleurDuFocus.name().toStdString();
                }

                cible->setEnabled(false);
                const QImage inactif = image();
                cible->setEnabled(true);
                garder(inactif, u"inactif"_s);
                EXPECT_GT(partDifferente(repos, inactif, 12), 0.02) << "disabled";
            }
}

// Crosses and chevrons are drawn at a size that reads: their ink fills at least the given box.
TEST(TheKitsCrossesAndChevrons, areDrawnAtLeastAtAReadableSize)
{
    struct Cas {
        const char* nom;
        std::function<QWidget*()> fabriquer;
        // The part holding the mark, in the window's coordinates.
        std::function<QRect(const QWidget& fenetre, QWidget& vue)> zone;
        // The smallest width and height of the ink's box, each checked separately.
        QSizeF minimum;
    };
    const std::vector<Cas> cas{
        {"banner's close cross", [] { return new ManualModeBanner(ManualModeBanner::Reason::noCredits, {}, [] {}); },
            [](const QWidget& f, QWidget& v) {
                return zoneDe(f, *static_cast<ManualModeBanner&>(v).boutonDeFermeture());
            },
            {8, 8}},
        {"run strip's close cross", [] { return bandeDeLot(false); },
            [](const QWidget& f, QWidget& v) {
                return zoneDe(f, *static_cast<BarreDeProgressionDuLot&>(v).fermeture()->boutonDeFermeture());
            },
            {8, 8}},
        {"chip's remove cross", [] { return new TagChip(u"montagne"_s, false, [] {}); },
            [](const QWidget& f, QWidget& v) { return zoneDe(f, *static_cast<TagChip&>(v).croix()); }, {7, 7}},
        {"drop-down's chevron", [] { return new MenuDeroulant(1, langues(), false); },
            [](const QWidget& f, QWidget& v) {
                const EtiquetteDeMenu& e = *static_cast<MenuDeroulant&>(v).etiquette();
                const QRect r = zoneDe(f, e);
                // The same strip as in the legibility case: the right edge is inclusive, so a
                // label ending at 99 with a chevron 12 wide is measured from 88.
                return QRect(r.right() - e.coteDuChevron() + 1, r.top(), e.coteDuChevron(), r.height());
            },
            {7, 10}},
    };
    for (const Cas& c : cas)
        for (const Apparence apparence : {Apparence::claire, Apparence::sombre})
            for (const int points : taillesDePolice) {
                SCOPED_TRACE(std::string(c.nom) + suffixe(apparence, points).toStdString());
                AvecApparence a(apparence);
                AvecPolice p(points);
                QWidget* vue = c.fabriquer();
                SurUneFenetre fenetre(vue);
                // A widget that can expand is given a width of 640, as in the legibility test; the
                // others are not resized here.
                if (vue->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag)
                    fenetre.resize(640, fenetre.sizeHint().height());
                const QImage image = rendu(fenetre);
                // Measures what is actually drawn and not the size of the button around it, so a
                // large button with a tiny cross fails. With a minimum of 7 by 7, ink 9 wide and 5
                // high fails on its height.
                const Encre e = encreDans(image, c.zone(fenetre, *vue));
                EXPECT_GE(e.boite.width(), c.minimum.width());
                EXPECT_GE(e.boite.height(), c.minimum.height());
                EXPECT_GE(e.contraste, 3.0);
            }
}

// A one-choice menu marks its chosen item with a tick and puts no box before the others.
TEST(TheKitsChoiceMenus, tickTheChosenItemAndShowNoBoxBeforeTheOthers)
{
    for (const Apparence apparence : {Apparence::claire, Apparence::sombre})
        for (const int points : taillesDePolice) {
            SCOPED_TRACE(suffixe(apparence, points).toStdString());
            AvecApparence a(apparence);
            AvecPolice p(points);
            // Neither control is shown: their menus are opened on their own. Both controls stay in
            // scope until the loop over the menus has ended.
            MenuDeroulant deroulant(2, langues(), false);
            ChampDeRecherche champ(u"Rechercher"_s, TailleDeControle::normale, PorteeDeRecherche::nom);
            const std::vector<std::pair<QString, QMenu*>> menus{
                {u"MenuDeroulant"_s, deroulant.construireMenu()}, {u"ChampDeRecherche"_s, champ.menuDesPortees()}};
            for (const auto& [nom, menu] : menus) {
                SCOPED_TRACE(nom.toStdString());
                // popup returns at once, where exec would block the test until the menu closed.
                // The wait that follows is needed before the rows are measured.
                menu->popup(QPoint(0, 0));
                ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
                const QImage image = rendu(*menu);
                enregistrer(image, u"Etats-"_s + nom + u"-menu"_s + suffixe(apparence, points));
                int coches = 0;
                for (QAction* action : menu->actions()) {
                    // The mark's area is derived from the row, which is in the menu's coordinates:
                    // a row 24 high at (0, 0) gives an area starting at (3, 1), 21 wide and 22
                    // high.
                    const QRect ligne = menu->actionGeometry(action);
                    // The column of marks, before the item's text, inside the menu's frame.
                    const QRect marque(ligne.left() + 3, ligne.top() + 1, ligne.height() - 3, ligne.height() - 2);
                    // An empty checkbox would leave ink here too, so an unticked row must be
                    // wholly empty in this area, while the ticked one must reach 3:1.
                    const Encre e = encreDans(image, marque);
                    SCOPED_TRACE(action->text().toStdString());
                    if (action->isChecked()) {
                        ++coches;
                        EXPECT_GE(e.contraste, 3.0);
                    } else {
                        EXPECT_TRUE(e.vide()) << "a mark of " << e.contraste << ":1";
                    }
                }
                // Without this count, a menu in which no item is checked would pass, since its
                // rows would only be tested for being empty.
                EXPECT_EQ(1, coches);
                menu->hide();
            }
        }
}

// A run strip keeps its height when its run ends.
TEST(ARunStrip, keepsItsHeightWhenItsRunEnds)
{
    for (const int points : taillesDePolice) {
        AvecPolice p(points);
        // These strips are never put in a window that would delete them, so the pointers own them.
        // Their size hints are enough for the comparison, and nothing is shown.
        std::unique_ptr<BarreDeProgressionDuLot> enCours(bandeDeLot(true));
        std::unique_ptr<BarreDeProgressionDuLot> fini(bandeDeLot(false));
        EXPECT_EQ(enCours->sizeHint().height(), fini->sizeHint().height()) << points << " pt";
    }
}

// The manual-mode banner's button keeps a small control's padding around its title.
TEST(TheManualModeBanner, keepsRoomAroundItsButtonsTitle)
{
    for (const int points : taillesDePolice) {
        AvecPolice p(points);
        ManualModeBanner bandeau(ManualModeBanner::Reason::notSignedIn, {}, [] {});
        bandeau.resize(700, bandeau.sizeHint().height());
        // The button has its final width only after this layout, so it must come before the
        // measurement.
        disposer(bandeau);
        const QPushButton& bouton = *bandeau.bouton();
        // What remains of the width beyond the title is the padding of both sides together, hence
        // twice the margin. With a margin of 10, a title 60 wide needs a button of at least 80.
        EXPECT_GE(bouton.width() - bouton.fontMetrics().horizontalAdvance(bouton.text()),
            2 * BandeauDeProbleme::margeDesBoutons)
            << points << " pt";
    }
}
