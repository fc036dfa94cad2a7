// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Browsing/PictoTraduire.h"
#include "Views/Kit/Barres/BoutonDeBarre.h"
#include "Views/Kit/Barres/ElementsDeBarre.h"
#include "Views/Kit/Base/Logos.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/MainWindow/AncresDuTutoriel.h"
#include "Views/MainWindow/Barre/IconeDesReglages.h"
#include "Views/MainWindow/Barre/MesuresDeBarre.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionToolBar>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the main window's bar once, then keeps its buttons, widths and background in step with
// what the window hands it. Clicks go out through `commandes`; the state comes in through
// appliquer, the sort title, search and widths through their setters. Widths are computed in one
// place, disposer, which takes its measures from the buttons and must therefore run after they
// exist or are retitled. Analyser is the one button replaced during the bar's life, because its
// colour is fixed when it is built; boutonsRefaits tells listeners that their pointers may be
// stale.
constexpr int hauteurDeLaBarre = 44;
constexpr int espacement = int(MesuresDeBarre::espacement);
constexpr int placeDuTri = int(MesuresDeBarre::placeDuTri);
constexpr int ecartDuTri = int(MesuresDeBarre::ecartDuTri);
constexpr int largeurDuCadreDuSymbole = 58;
constexpr double hauteurDuSymbole = 22;

QHBoxLayout* rangee(QWidget* dans, int espace)
{
    auto* l = new QHBoxLayout(dans);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(espace);
    return l;
}

// The room around a button's icon: the button is at least this square.
constexpr int coteDuBouton = 30;
constexpr int coteDuSymbole = 16;

// An icon centred in a square of the button's side, so that the icons of a group keep apart.
QWidget* enveloppe(QWidget* icone)
{
    auto* boite = new QWidget;
    // The height stays at 30 while a wide icon widens the box: an icon 16 wide gets 30, one 24
    // wide gets 34.
    boite->setFixedSize(std::max(coteDuBouton, icone->sizeHint().width() + 10), coteDuBouton);
    auto* l = new QHBoxLayout(boite);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(icone, 0, Qt::AlignCenter);
    return boite;
}

QWidget* pictogramme(const QString& nom, VueDeSymbole::Coloriste couleur = {})
{
    // Without a given colour, the text colour is looked up from the widget's own palette each time
    // it is asked for.
    if (!couleur)
        couleur = [](const QWidget* w) { return Palette::textePrincipal(w->palette()); };
    QFont taille = police(StyleDeTexte::body);
    taille.setPixelSize(coteDuSymbole);
    return enveloppe(new VueDeSymbole(nom, taille, std::move(couleur)));
}

// Replaces `ancien` by `nouveau` in its layout; the old one goes on a later turn (it may be the
// sender of the click being handled).
void remplacer(QWidget* ancien, QWidget* nouveau)
{
    // `ancien` must sit in a parent that has a layout. replaceWidget hands back the old layout
    // item, which then belongs to the caller, hence the delete; the widget itself is released
    // separately below.
    auto* disposition = ancien->parentWidget()->layout();
    delete disposition->replaceWidget(ancien, nouveau);
    // Shown now, not on a later turn, so that the row keeps its place meanwhile.
    nouveau->setVisible(!ancien->isHidden());
    ancien->hide();
    ancien->deleteLater();
}

// Room around the button's icon on every side but its title's, so that the focus ring, at the
// button's edge, keeps off an icon as tall as the button would be.
BoutonDeBarre* aLEcart(BoutonDeBarre* bouton)
{
    // An icon 16 tall gets a margin of (30 - 16) / 2 = 7 above and below; one 30 tall would get 0
    // and is given the minimum of 4.
    const int vertical = std::max(4, (coteDuBouton - bouton->icone()->sizeHint().height()) / 2);
    bouton->layout()->setContentsMargins(5, vertical, 0, vertical);
    return bouton;
}

} // namespace

BarreDeLaFenetre::BarreDeLaFenetre(CommandesDeLaBarre commandesDonnees, QWidget* parent)
    : QToolBar(parent), commandes(std::move(commandesDonnees))
{
    setObjectName(u"barreDeLaFenetre"_s);
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);

    contenu = new QWidget;
    contenu->setMinimumHeight(hauteurDeLaBarre);
    contenu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* ligne = rangee(contenu, 0);
    espaceGauche = new QWidget;
    ligne->addWidget(espaceGauche);
    ligne->addStretch(1);
    travail = new QWidget;
    ligne->addWidget(VerreDeBarre(travail), 0, Qt::AlignVCenter);
    ligne->addStretch(1);
    droite = new QWidget;
    ligne->addWidget(droite, 0, Qt::AlignVCenter);
    addWidget(contenu);
    // The toolbar decides how wide this content is, so its resize events are what tells the bar to
    // share out the room again.
    contenu->installEventFilter(this);

    auto* troisParties = rangee(travail, espacement);
    gauche = new QWidget;
    auto* boutonsDeGauche = rangee(gauche, 0);
    // This stretch takes index 0 and pushes the buttons to the right, towards the search field;
    // the buttons are therefore inserted from index 1 on.
    boutonsDeGauche->addStretch(1);
    troisParties->addWidget(VerreDeBarre(gauche));
    recherche = new QWidget;
    auto* ligneDeRecherche = rangee(recherche, ecartDuTri);
    champ_ = new ChampDeRecherche(invite(PorteeDeRecherche::tout), TailleDeControle::normale, PorteeDeRecherche::tout);
    ligneDeRecherche->addWidget(champ_, 1);
    troisParties->addWidget(VerreDeBarre(recherche));
    fin = new QWidget;
    auto* boutonsDeFin = rangee(fin, 0);
    // The delete button is inserted at index 0, ahead of this stretch, so it stays on the left,
    // next to the search part.
    boutonsDeFin->addStretch(1);
    troisParties->addWidget(VerreDeBarre(fin));
    connect(champ_, &ChampDeRecherche::texteModifie, this, [this](const QString& texte) {
        if (commandes.rechercher)
            commandes.rechercher(texte);
    });
    connect(champ_, &ChampDeRecherche::porteeModifiee, this, [this](PorteeDeRecherche portee) {
        if (commandes.choisirPortee)
            commandes.choisirPortee(portee);
    });

    auto* lignesDeDroite = rangee(droite, 0);
    cadreDuSymbole = new QWidget;
    cadreDuSymbole->setFixedWidth(largeurDuCadreDuSymbole);
    auto* ligneDuSymbole = rangee(cadreDuSymbole, 0);
    ligneDuSymbole->addStretch(1);
    symbole_ = new Symbole(hauteurDuSymbole);
    ligneDuSymbole->addWidget(symbole_, 0, Qt::AlignVCenter);
    lignesDeDroite->addWidget(cadreDuSymbole, 0, Qt::AlignVCenter);

    // Has to be set before the buttons are built, since refaireLeTri reads it for the title of the
    // sort button.
    titreDuTri = formaterTraduit(u"Trier : %@"_s, {traduire(u"Import"_s)});
    construireLesBoutons();
    disposer();
}

BarreDeLaFenetre::~BarreDeLaFenetre() = default;

void BarreDeLaFenetre::construireLesBoutons()
{
    // Two translated titles joined together mark the language the buttons were built in;
    // changeEvent compares this mark to skip a language change that leaves it the same.
    langueConstruite = traduire(u"Importer"_s) + traduire(u"Retirer"_s);
    // The button keeps a pointer to the member of `commandes`, not a copy, so the command is
    // looked up at the moment of the click and an empty one does nothing. The pointer must stay
    // valid as long as the button does.
    auto nouveau = [this](const QString& titre, QWidget* icone, std::function<void()>* action) {
        return new BoutonDeBarre(
            titre, std::nullopt, false, false,
            [action] {
                if (*action)
                    (*action)();
            },
            icone);
    };
    auto poser = [](BoutonDeBarre*& place, BoutonDeBarre* bouton, QBoxLayout* ligne, int index) {
        ligne->insertWidget(index, bouton);
        place = bouton;
    };
    auto* ligneGauche = static_cast<QBoxLayout*>(gauche->layout());
    auto& b = boutons;
    poser(b[0], nouveau(traduire(u"Importer"_s), pictogramme(u"square.and.arrow.down"_s), &commandes.importer),
        ligneGauche, 1);
    // No opacity equals -1, so refaireAnalyser cannot take its early return. It has to run after
    // Importer is inserted, because it places its first button at index 2.
    opaciteConstruite = -1;
    refaireAnalyser();
    poser(b[2], nouveau(traduire(u"Traduire"_s), enveloppe(new PictoTraduire), &commandes.traduire), ligneGauche, 3);
    poser(b[3], nouveau(traduire(u"Exporter"_s), pictogramme(u"square.and.arrow.up"_s), &commandes.exporter),
        ligneGauche, 4);
    poser(b[4], nouveau(traduire(u"Retirer"_s), pictogramme(u"xmark.circle"_s), &commandes.retirer), ligneGauche, 5);
    poser(b[5], nouveau(traduire(u"Supprimer"_s), pictogramme(u"trash"_s), &commandes.supprimer),
        static_cast<QBoxLayout*>(fin->layout()), 0);
    refaireLeTri();

    iconeDesReglages = new IconeDesReglages;
    poser(reglages,
        aLEcart(new BoutonDeBarre(
            traduire(u"Réglages"_s), std::nullopt, true, false,
            [this] {
                if (commandes.reglages)
                    commandes.reglages();
            },
            iconeDesReglages)),
        static_cast<QBoxLayout*>(droite->layout()), 0);
    // The new buttons have neither their enabled state nor their tooltips yet, so the last known
    // state is applied before listeners are told.
    appliquer(etat_);
    Q_EMIT boutonsRefaits();
}

void BarreDeLaFenetre::refaireAnalyser()
{
    const double opacite = etat_.opaciteDAnalyser;
    if (opacite == opaciteConstruite)
        return;
    // The colour is captured by the button and its icon when they are built, so another opacity
    // takes a new button, not an update. The new one starts without state or tooltip; the callers
    // apply them afterwards.
    opaciteConstruite = opacite;
    QColor couleur = Palette::couleur(CouleurDePalette::accent, this);
    couleur.setAlphaF(float(opacite));
    auto* bouton = new BoutonDeBarre(
        traduire(u"Analyser"_s), couleur, false, false,
        [this] {
            if (commandes.analyser)
                commandes.analyser();
        },
        pictogramme(u"sparkles"_s, [couleur](const QWidget*) { return couleur; }));
    auto*& place = boutons[std::size_t(BoutonDeTravail::analyser)];
    // An existing button is swapped in place and keeps its rank; only the first one is inserted,
    // after the stretch and Importer.
    if (place)
        remplacer(place, bouton);
    else
        static_cast<QBoxLayout*>(gauche->layout())->insertWidget(2, bouton);
    place = bouton;
}

void BarreDeLaFenetre::refaireLeTri()
{
    // Once built, the sort button is only retitled, so pointers to it stay valid across language
    // and sort changes.
    if (tri) {
        tri->setTitre(titreDuTri);
        tri->setToolTip(traduire(u"Trier les photos affichées"_s));
        return;
    }
    auto* bouton = new BoutonDeBarre(
        titreDuTri, std::nullopt, false, true,
        [this] {
            if (commandes.trier)
                commandes.trier();
        },
        pictogramme(u"arrow.up.arrow.down"_s));
    bouton->setToolTip(traduire(u"Trier les photos affichées"_s));
    // With a fixed size here, the search field, which has the stretch, takes all the remaining
    // width.
    bouton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    static_cast<QBoxLayout*>(recherche->layout())->addWidget(bouton);
    tri = bouton;
}

void BarreDeLaFenetre::retitrer()
{
    // Matched to `boutons` by index, so the order must be that of construireLesBoutons and there
    // must be a title for every slot.
    static constexpr std::array<const char16_t*, 6> titres
        = {u"Importer", u"Analyser", u"Traduire", u"Exporter", u"Retirer", u"Supprimer"};
    for (std::size_t i = 0; i < boutons.size(); ++i)
        boutons[i]->setTitre(traduire(QString::fromUtf16(titres[i])));
    reglages->setTitre(traduire(u"Réglages"_s));
    refaireLeTri();
    langueConstruite = traduire(u"Importer"_s) + traduire(u"Retirer"_s);
}

void BarreDeLaFenetre::appliquer(const EtatDeLaBarre& etat)
{
    const bool refaire = etat.opaciteDAnalyser != opaciteConstruite;
    // Stored before the rebuild, because refaireAnalyser reads the opacity from etat_. The loop
    // comes after it, so that a replaced Analyser button receives its state and tooltip too.
    etat_ = etat;
    if (refaire) {
        refaireAnalyser();
        Q_EMIT boutonsRefaits();
    }
    for (std::size_t i = 0; i < boutons.size(); ++i) {
        boutons[i]->setEnabled(etat.boutons[i].actif);
        boutons[i]->setToolTip(etat.boutons[i].aide);
    }
    iconeDesReglages->setPoint(etat.point);
    reglages->setToolTip(etat.aideDesReglages);
}

void BarreDeLaFenetre::setTitreDuTri(const QString& titre)
{
    if (titre == titreDuTri)
        return;
    titreDuTri = titre;
    refaireLeTri();
}

void BarreDeLaFenetre::setRecherche(const QString& texte, PorteeDeRecherche portee)
{
    champ_->setTexte(texte);
    // The prompt depends on the scope alone, so it is changed only along with it.
    if (champ_->portee() != portee) {
        champ_->setPortee(portee);
        champ_->setInvite(invite(portee));
    }
}

void BarreDeLaFenetre::setLargeurs(double fenetre, double cote)
{
    if (fenetre == largeurFenetre && cote == largeurCote)
        return;
    largeurFenetre = fenetre;
    largeurCote = cote;
    disposer();
}

MesuresDeBarre::Groupes BarreDeLaFenetre::groupesMinimaux() const
{
    // Each group: its buttons rolled up, and room for the widest of their titles unrolled.
    const auto groupe = [](std::initializer_list<BoutonDeBarre*> boutonsDuGroupe) {
        // Icons of 30, 30 and 30 with titles 50, 60.2 and 40 wide give 90 + 61 = 151: the titles
        // are not summed, only the widest counts, rounded up.
        double replies = 0;
        double titre = 0;
        for (const BoutonDeBarre* b : boutonsDuGroupe) {
            if (b == nullptr)
                continue;
            replies += std::max(b->icone()->sizeHint().width(), b->icone()->minimumWidth());
            titre = std::max(titre, std::ceil(b->largeurTexte()));
        }
        return replies + titre;
    };
    return {groupe({boutons[0], boutons[1], boutons[2], boutons[3], boutons[4]}), groupe({boutons[5]})};
}

double BarreDeLaFenetre::largeurMinimale() const
{
    // Until setLargeurs has given a positive side width, the default one is used, here and in
    // disposer alike.
    const double g = largeurCote > 0 ? largeurCote : largeurDeCoteDeBarre();
    const double cote = reglages->sizeHint().width() + largeurDuCadreDuSymbole;
    // Uses the same measures as disposer but with a room of 0, so the result does not depend on
    // the bar's present width and the minimum set from it cannot feed back on itself.
    return MesuresDeBarre::largeurOccupee(
        MesuresDeBarre::disposer(0, largeurFenetre, g, cote, largeurDuCadreDuSymbole, groupesMinimaux()), cote,
        largeurDuCadreDuSymbole);
}

void BarreDeLaFenetre::disposer()
{
    const double g = largeurCote > 0 ? largeurCote : largeurDeCoteDeBarre();
    marge = MesuresDeBarre::margeDuSymbole(largeurFenetre);
    // As wide on the left as the settings and the symbol on the right, so that the work bar stays
    // in the middle of the window, as long as the bar's width allows; then the parts narrow.
    const double cote = reglages->sizeHint().width() + largeurDuCadreDuSymbole;
    // A content width of 0 counts as unlimited room, not as none, so that the parts are not
    // narrowed before the bar has a size.
    const double place = contenu->width() > 0 ? contenu->width() : std::numeric_limits<double>::max();
    const MesuresDeBarre::Disposition d
        = MesuresDeBarre::disposer(place, largeurFenetre, g, cote, largeurDuCadreDuSymbole, groupesMinimaux());
    largeurRecherche = d.recherche;
    // Rounded down, so that the whole pixels never add up to more than the computed room: 120.7
    // becomes 120.
    const int gi = int(std::floor(d.gauche));
    const int si = int(std::floor(d.recherche));
    const int fi = int(std::floor(d.fin));
    gauche->setFixedWidth(gi);
    recherche->setFixedWidth(si + ecartDuTri + placeDuTri);
    fin->setFixedWidth(fi);
    // Must equal the sum of the three parts and the two gaps between them. With parts of 200, 180
    // and 60, that is 440 plus two gaps plus the sort button's gap and place; a change to one
    // width above has to be repeated here.
    travail->setFixedWidth(gi + espacement + si + ecartDuTri + placeDuTri + espacement + fi);
    // The search field's centre is the bar's centre.
    setCentreDeLaRecherche(*recherche, largeurRecherche / 2);
    cadreDuSymbole->layout()->setContentsMargins(0, 0, int(std::lround(marge)), 0);
    cadreDuSymbole->setVisible(d.avecSymbole);
    espaceGauche->setFixedWidth(int(std::floor(d.espaceGauche)));
    // The bar never asks the window for more than its least width: under the width it would like,
    // its parts narrow instead of running into each other.
    contenu->setMinimumWidth(int(std::ceil(largeurMinimale())));
}

bool BarreDeLaFenetre::eventFilter(QObject* objet, QEvent* evenement)
{
    // Only a change of width matters, since disposer shares out widths; a change of height alone
    // would recompute the same result.
    if (objet == contenu && evenement->type() == QEvent::Resize
        && static_cast<QResizeEvent*>(evenement)->size().width()
            != static_cast<QResizeEvent*>(evenement)->oldSize().width())
        disposer();
    return QToolBar::eventFilter(objet, evenement);
}

// Has to be called again after boutonsRefaits: a replaced Analyser button is deleted, and its old
// anchor then reads as none.
void BarreDeLaFenetre::inscrireLesAncres(AncresDuTutoriel& ancres) const
{
    ancres.inscrire(EtapeTutoriel::importer, bouton(BoutonDeTravail::importer));
    ancres.inscrire(EtapeTutoriel::analyser, bouton(BoutonDeTravail::analyser));
    ancres.inscrire(EtapeTutoriel::traduire, bouton(BoutonDeTravail::traduire));
    ancres.inscrire(EtapeTutoriel::exporter, bouton(BoutonDeTravail::exporter));
    // The corbeille step points at Retirer; Supprimer has a step of its own.
    ancres.inscrire(EtapeTutoriel::corbeille, bouton(BoutonDeTravail::retirer));
    ancres.inscrire(EtapeTutoriel::supprimer, bouton(BoutonDeTravail::supprimer));
    ancres.inscrire(EtapeTutoriel::recherche, champ_);
    ancres.inscrire(EtapeTutoriel::tri, tri);
    ancres.inscrire(EtapeTutoriel::reglages, reglages);
}

void BarreDeLaFenetre::paintEvent(QPaintEvent* evenement)
{
    // A bar that floats or has a handle is painted as the toolkit paints it.
    if (isWindow() || isMovable()) {
        QToolBar::paintEvent(evenement);
        return;
    }
    QStyleOptionToolBar option;
    initStyleOption(&option);
    const qreal echelle = devicePixelRatioF();
    // Where the palette is the same for an active and an inactive window, so is the background.
    const bool selonLActivite = !palette().isEqual(QPalette::Active, QPalette::Inactive);
    // When the palette does not depend on activity, the active flag is left out of the key, so
    // switching windows does not force the background to be drawn again.
    const QStyle::State etat = selonLActivite ? option.state : option.state & ~QStyle::State_Active;
    // The key gathers what the drawing depends on, apart from the style itself. The two toolbar
    // positions each run from 0 to 3, so multiplying one by 4 packs both without collision: 3 and
    // 3 give 15.
    const auto cle = std::tuple(size(), echelle, palette().cacheKey(), int(etat), int(option.toolBarArea),
        int(option.positionOfLine) * 4 + int(option.positionWithinLine));
    // Two images are kept, one per activity, so that going back and forth between windows reuses
    // both; slot 0 serves for both when activity makes no difference.
    Fond& fond = fonds.at(selonLActivite && option.state.testFlag(QStyle::State_Active) ? 1 : 0);
    if (fond.image.isNull() || cle != fond.cle) {
        // Sized in device pixels: a bar 800 wide at a scale of 2 needs an image of 1600.
        fond.image = QPixmap((QSizeF(size()) * echelle).toSize());
        fond.image.setDevicePixelRatio(echelle);
        fond.image.fill(Qt::transparent);
        QPainter peintre(&fond.image);
        style()->drawControl(QStyle::CE_ToolBar, &option, &peintre, this);
        fond.cle = cle;
    }
    QPainter peintre(this);
    peintre.setClipRegion(evenement->region());
    peintre.drawPixmap(0, 0, fond.image);
}

void BarreDeLaFenetre::changeEvent(QEvent* evenement)
{
    QToolBar::changeEvent(evenement);
    if (evenement->type() == QEvent::LanguageChange) {
        // A field without a scope gets the prompt for searching everything.
        champ_->setInvite(invite(champ_->portee().value_or(PorteeDeRecherche::tout)));
        // The same buttons, retitled: the widths of the parts follow their new titles.
        if (langueConstruite != traduire(u"Importer"_s) + traduire(u"Retirer"_s)) {
            retitrer();
            disposer();
        }
    } else if (evenement->type() == QEvent::StyleChange) {
        // The style is not part of the cache key, so its change has to drop the images explicitly.
        fonds = {};
    } else if (evenement->type() == QEvent::PaletteChange) {
        // Analyser's accent follows the appearance.
        opaciteConstruite = -1;
        // The opacity itself has not changed, so without the reset above this would return early
        // and keep the old accent. The state is applied next because the new button has none.
        refaireAnalyser();
        appliquer(etat_);
        Q_EMIT boutonsRefaits();
    }
}
