// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/SettingsView.h"

#include "Models/Reglages/AppSettings.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Kit/Fenetres/AccrocheFenetre.h"
#include "Views/Kit/Fenetres/ApresLeRendu.h"
#include "Views/Kit/Fenetres/OrdreDeLecture.h"
#include "Views/Kit/Fenetres/PlaceDansLEcran.h"
#include "Views/Kit/Fenetres/TouchesDeFenetre.h"
#include "Views/Settings/OngletsDesReglages.h"
#include "platform/Observation/SuiviContinu.h"
#include "platform/Threads/FilPrincipal.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QWidget* premiereFenetreAvecBarre()
{
    for (QWidget* fenetre : QApplication::topLevelWidgets())
        if (fenetre->findChild<QToolBar*>() != nullptr)
            return fenetre;
    return nullptr;
}

} // namespace

int hauteurDesReglages(std::optional<double> hauteurVisible)
{
    if (!hauteurVisible)
        return 540;
    const double h = std::round(*hauteurVisible - 200);
    return h < 540 ? 540 : int(std::min(h, 880.0));
}

int hauteurDesReglages()
{
    QScreen* ecran = nullptr;
    if (QWidget* principale = premiereFenetreAvecBarre())
        ecran = principale->screen();
    if (ecran == nullptr)
        ecran = QGuiApplication::primaryScreen();
    return hauteurDesReglages(ecran ? std::optional(double(ecran->availableGeometry().height())) : std::nullopt);
}

bool uneFenetreAvecBarreEstVisible(const QList<QWidget*>& fenetres)
{
    return std::any_of(fenetres.begin(), fenetres.end(),
        [](const QWidget* f) { return f->isVisible() && f->findChild<QToolBar*>() != nullptr; });
}

SettingsView::SettingsView(AppSettings& settings, PVAccount& compte, OuvrirUneFenetre ouvrir,
    std::function<QWidget*()> pageInterface, QWidget* parent)
    : QWidget(parent), settings(settings), compte(compte), ouvrir(std::move(ouvrir)),
      pageInterface(std::move(pageInterface))
{
    setObjectName(identifiantDesReglages);
    setFixedSize(PlaceDansLEcran::pour(this, QSize(largeur, hauteurDesReglages())));
    // Framed by the desktop, the window may no longer fit: its size and its place follow.
    PlaceDansLEcran::suivreLeCadre(this, [this] {
        setFixedSize(PlaceDansLEcran::pour(this, QSize(largeur, hauteurDesReglages())));
        if (fenetreDesReglages() == this)
            replacerReglages();
        PlaceDansLEcran::ramenerDansLaZone(this);
    });
    // No cancel button: Escape and Ctrl+W close the window, as in desktop dialogs.
    TouchesDeFenetre::pourUneFenetre(this);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);

    // The first arrival in a window records it and places it over its parent; later arrivals of the
    // same window do nothing, and later openings are placed by ouvrirReglages.
    auto* accroche = new AccrocheFenetre(
        [](QWidget* fenetre) {
            if (fenetreDesReglages() == fenetre)
                return;
            fenetreDesReglages() = fenetre;
            placerReglages();
        },
        this);
    accroche->move(0, 0);

    // The page shown is built at once, the others one per turn once the window is painted, or at
    // once when their tab is chosen first. At a change of interface language the tab titles and the
    // page shown follow at once; the other pages are made again in the same way once the change has
    // settled, so that no page shows the former language and no turn makes them all.
    suivreEnContinu(this, [this] {
        const LangueInterface langue = this->settings.langueInterface();
        if (langue == langueDesPages)
            return;
        langueDesPages = langue;
        setWindowTitle(traduire(QStringLiteral("Réglages")));
        if (onglets_ == nullptr) {
            construireLesPages();
            return;
        }
        for (std::size_t i = 0; i < ongletsDesReglages.size(); ++i)
            onglets_->setTabText(int(i), traduire(QString::fromUtf16(ongletsDesReglages[i].titre)));
        // A page still to be made is made in the new language; a page made that follows the
        // language itself stays.
        QList<int> aRefaire;
        for (int i = 0; i < int(ongletsDesReglages.size()); ++i)
            if (pagesARefaire.contains(i) || !onglets_->widget(i)->property(pageQuiSeRetraduit).toBool())
                aRefaire.append(i);
        pagesARefaire = aRefaire;
        refaireLaPage(onglets_->currentIndex());
        refaireLaSuiteApresLeChangement();
    });
    // A request is taken at each change while the window is on screen (and when it comes on screen).
    suivreEnContinu(this, [this] {
        if (this->settings.ongletReglagesDemande() && isVisible())
            consommerLaDemande();
    });
    suivreLApparence(this, [this] { colorerLesSymboles(); });
}

SettingsView::~SettingsView() = default;

QWidget* SettingsView::page(int tag)
{
    const int index = indexDeLOnglet(tag);
    if (index < 0)
        return nullptr;
    refaireLaPage(index);
    return onglets_->widget(index);
}

namespace {

// The places of `page` that Tab can reach, in the order they were made: the same control of a
// page made again has the same rank.
QList<QWidget*> placesDe(const QWidget* page)
{
    QList<QWidget*> places;
    if (page == nullptr)
        return places;
    for (QWidget* w : page->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            places << w;
    return places;
}

} // namespace

void SettingsView::construireLesPages()
{
    // The keyboard's place in the page shown, found again in its new make: a language chosen by
    // the keyboard leaves it on the list of languages.
    const QWidget* focus = window()->focusWidget();
    const QWidget* pageMontree = onglets_ != nullptr ? onglets_->currentWidget() : nullptr;
    const qsizetype rang
        = pageMontree != nullptr && pageMontree->isAncestorOf(focus) ? placesDe(pageMontree).indexOf(focus) : -1;
    auto* nouveaux = new QTabWidget;
    nouveaux->setDocumentMode(true);
    nouveaux->tabBar()->setExpanding(false);
    nouveaux->setIconSize(QSize(16, 16));
    const ContexteDesPages contexte{settings, compte, pageInterface};
    // At the opening only the page shown is made at once (the others, over a large library, would
    // hold the loop a while): each other tab holds a blank page, made one a turn once the window is
    // painted, or at once when its tab is chosen first.
    const bool ouverture = onglets_ == nullptr;
    const int montree = std::max(0, indexDeLOnglet(onglet_));
    QList<int> aFaire;
    for (std::size_t i = 0; i < ongletsDesReglages.size(); ++i) {
        const OngletDesReglages& o = ongletsDesReglages[i];
        const bool plusTard = ouverture && int(i) != montree;
        if (plusTard)
            aFaire.append(int(i));
        nouveaux->addTab(
            plusTard ? new QWidget : nouvellePageDesReglages(o.tag, contexte), traduire(QString::fromUtf16(o.titre)));
    }
    nouveaux->setCurrentIndex(montree);
    connect(nouveaux, &QTabWidget::currentChanged, this, [this](int index) {
        if (remplacementEnCours)
            return;
        onglet_ = index >= 0 ? ongletsDesReglages[std::size_t(index)].tag : onglet_;
        // A page not yet made in the new language is made before it is painted.
        refaireLaPage(index);
    });
    if (onglets_ != nullptr) {
        // The layout hands back the item of the former tab view, which is the caller's to free.
        delete layout()->replaceWidget(onglets_, nouveaux);
        delete onglets_;
    } else {
        layout()->addWidget(nouveaux);
    }
    onglets_ = nouveaux;
    pagesARefaire = aFaire;
    colorerLesSymboles();
    refaireLaSuiteApresLeRendu();
    if (const QList<QWidget*> places = placesDe(nouveaux->currentWidget()); rang >= 0 && rang < places.size())
        places.at(rang)->setFocus(Qt::OtherFocusReason);
}

void SettingsView::refaireLaPage(int index)
{
    if (onglets_ == nullptr || !pagesARefaire.removeOne(index))
        return;
    // The keyboard's place in the page, found again in its new make (a language chosen by the
    // keyboard leaves it on the list of languages).
    QWidget* ancienne = onglets_->widget(index);
    const QWidget* focus = window()->focusWidget();
    const qsizetype rang
        = ancienne != nullptr && ancienne->isAncestorOf(focus) ? placesDe(ancienne).indexOf(focus) : -1;
    const std::size_t i = std::size_t(index);
    QWidget* nouvelle
        = nouvellePageDesReglages(ongletsDesReglages[i].tag, ContexteDesPages{settings, compte, pageInterface});
    const bool montree = onglets_->currentIndex() == index;
    // The new page goes in before the former one, which is then deleted, not hidden: a page that
    // leaves the screen acts on it (the default values' fields apply them to every photo).
    remplacementEnCours = true;
    onglets_->insertTab(index, nouvelle,
        Symboles::icone(QString::fromUtf16(ongletsDesReglages[i].symbole), Palette::textePrincipal(palette())),
        traduire(QString::fromUtf16(ongletsDesReglages[i].titre)));
    // A page off screen that lets itself go over several turns (seDefaireEnTranches) leaves the tabs
    // and does so; another goes at once.
    if (!montree && ancienne != nullptr && ancienne->metaObject()->indexOfMethod("seDefaireEnTranches()") >= 0) {
        onglets_->removeTab(onglets_->indexOf(ancienne));
        QMetaObject::invokeMethod(ancienne, "seDefaireEnTranches");
    } else {
        delete ancienne;
    }
    if (montree)
        onglets_->setCurrentIndex(index);
    remplacementEnCours = false;
    if (const QList<QWidget*> places = placesDe(nouvelle); rang >= 0 && rang < places.size())
        places.at(rang)->setFocus(Qt::OtherFocusReason);
}

void SettingsView::refaireLaSuiteApresLeRendu()
{
    if (pagesARefaire.isEmpty())
        return;
    apresLeRendu([fenetre = QPointer<SettingsView>(this)] {
        // A change of language settling puts the pages off: its own wait starts them again.
        if (fenetre == nullptr || fenetre->pagesARefaire.isEmpty() || fenetre->changementQuiSePose)
            return;
        fenetre->refaireLaPage(fenetre->pagesARefaire.constFirst());
        fenetre->refaireLaSuiteApresLeRendu();
    });
}

void SettingsView::refaireLaSuiteApresLeChangement()
{
    // The main window follows the same change on the passes after this one, its views retranslated
    // then painted: a hidden page made meanwhile would share a pass with them. The hidden pages wait
    // until the change has settled (a later change puts them off again), then come one a turn; a
    // tab chosen before makes its page at once.
    const quint64 changement = ++changementsDeLangue;
    changementQuiSePose = true;
    FilPrincipal::apresDelai(
        attenteApresUnChangementMs,
        [this, changement] {
            if (changement != changementsDeLangue)
                return;
            changementQuiSePose = false;
            refaireLaSuiteApresLeRendu();
        },
        this);
}

void SettingsView::colorerLesSymboles()
{
    if (onglets_ == nullptr)
        return;
    const QColor couleur = Palette::textePrincipal(palette());
    for (std::size_t i = 0; i < ongletsDesReglages.size(); ++i)
        onglets_->setTabIcon(int(i), Symboles::icone(QString::fromUtf16(ongletsDesReglages[i].symbole), couleur));
}

void SettingsView::consommerLaDemande()
{
    const std::optional<qint64> demande = settings.ongletReglagesDemande();
    if (!demande)
        return;
    const int index = indexDeLOnglet(int(*demande));
    if (index >= 0) {
        onglet_ = int(*demande);
        onglets_->setCurrentIndex(index);
    }
    settings.setOngletReglagesDemande(std::nullopt);
}

void SettingsView::showEvent(QShowEvent* evenement)
{
    QWidget::showEvent(evenement);
    if (evenement->spontaneous())
        return;
    // Its screen and frame are known now: a size that changes for them places the window again.
    const QSize avant = size();
    setFixedSize(PlaceDansLEcran::pour(this, QSize(largeur, hauteurDesReglages())));
    if (size() != avant && fenetreDesReglages() == this)
        replacerReglages();
    consommerLaDemande();
    if (!uneFenetreAvecBarreEstVisible(QApplication::topLevelWidgets()) && ouvrir)
        ouvrir(identifiantDeLaFenetrePrincipale);
}

void SettingsView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Palette::couleur(CouleurDePalette::surface, this));
}

bool SettingsView::focusNextPrevChild(bool suivant)
{
    return OrdreDeLecture::avancer(*window(), {}, suivant) || QWidget::focusNextPrevChild(suivant);
}
