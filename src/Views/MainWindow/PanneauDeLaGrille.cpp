// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/PanneauDeLaGrille.h"

#include "Library/Photos/Bibliotheque.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "Runs/AnalysisCoordinator.h"
#include "Runs/TraductionCoordinator.h"
#include "Sending/EnvoiCoordinator.h"
#include "Service/AdresseAOuvrir.h"
#include "Service/Avertissement.h"
#include "Service/PVAccount.h"
#include "Views/Browsing/EtatVide.h"
#include "Views/Browsing/GrilleInteractive.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/Browsing/SelectionDeLaGrille.h"
#include "Views/Kit/Bandeaux/AnalysisProgressBar.h"
#include "Views/Kit/Bandeaux/BandeauDeProbleme.h"
#include "Views/Kit/Bandeaux/ManualModeBanner.h"
#include "Views/Kit/Bandeaux/TraductionProgressBar.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/MainWindow/AvisDuService.h"
#include "Views/MainWindow/ColonnesDeLaFenetre.h"
#include "Views/MainWindow/RootView.h"
#include "Views/Sheets/Export/EnvoiProgressBar.h"
#include "platform/Bureau/AfficherDansLeFinder.h"
#include "platform/Observation/SuiviContinu.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The strip of an analysis the coordinator had to stop, with its message and "Réglages".
QWidget* stripDAnalyseInterrompue(const QString& message, std::function<void()> reglages)
{
    // Needs no Q_OBJECT, since it only overrides the painting: a light red tint, then a border on
    // the last row of pixels. In a strip 50 pixels high that row is y = 49.
    struct Strip : QWidget {
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(rect(), Palette::avecAlpha(Palette::couleur(CouleurSysteme::rouge), 0.12F));
            p.fillRect(QRect(0, height() - 1, width(), 1), Palette::couleur(CouleurDePalette::bordure, this));
        }
    };
    auto* strip = new Strip;
    strip->setObjectName(u"analyseInterrompue"_s);
    auto* rangee = new QHBoxLayout(strip);
    rangee->setContentsMargins(14, 9, 14, 9);
    rangee->setSpacing(10);
    rangee->addWidget(new VueDeSymbole(u"xmark.octagon.fill"_s, police(StyleDeTexte::callout),
        [](const QWidget*) { return Palette::couleur(CouleurSysteme::rouge); }));
    auto* textes = new QVBoxLayout;
    textes->setSpacing(1);
    auto* titre = new QLabel(traduire(u"Analyse interrompue"_s));
    titre->setFont(police(StyleDeTexte::callout, QFont::DemiBold));
    auto* detail = new QLabel(message);
    detail->setFont(police(StyleDeTexte::caption));
    detail->setWordWrap(true);
    detail->setForegroundRole(QPalette::PlaceholderText);
    textes->addWidget(titre);
    textes->addWidget(detail);
    rangee->addLayout(textes, 1);
    rangee->addSpacing(8);
    auto* bouton = new QPushButton(traduire(u"Réglages"_s));
    // The strip is the context of the connection, so the callback goes with it when the notices
    // are rebuilt.
    QObject::connect(bouton, &QPushButton::clicked, strip, std::move(reglages));
    rangee->addWidget(bouton);
    return strip;
}

} // namespace

// Stacks the notices, the three progress bars and the grid, then ties them to RootView: its
// changes come in through the connections below, and the user's actions go back through its
// setters. In the body `etat` and `ouvrir` name the parameters, and `ouvrir` is already moved
// from; the lambdas that capture `this` therefore write this->etat.
PanneauDeLaGrille::PanneauDeLaGrille(
    RootView& etat, PVAccount& compte, OuvrirUneFenetre ouvrir, Horloge& horloge, QWidget* parent)
    : QWidget(parent), etat(etat), compte(compte), ouvrir(std::move(ouvrir))
{
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(0);
    // The notices have a container of their own, so that rebuilding them never moves the bars or
    // the grid in the outer layout.
    avis_ = new QWidget;
    pileDesAvis = new QVBoxLayout(avis_);
    pileDesAvis->setContentsMargins(0, 0, 0, 0);
    pileDesAvis->setSpacing(0);
    pile->addWidget(avis_);

    analyse = new AnalysisProgressBar(
        etat.analysis(), [&etat] { etat.setShowAnalysisSheet(true); }, horloge);
    traduction = new TraductionProgressBar(
        accesALaTraduction(etat.traduction()), [&etat] { etat.setShowTraduction(true); }, horloge);
    envoi = new EnvoiProgressBar(
        etat.envoi(),
        [&etat] {
            // Set before the sheet is shown, so that whatever reacts to showExport already finds
            // it.
            etat.setExportSurLEnvoi(true);
            etat.setShowExport(true);
        },
        horloge);
    // The list's type is spelled out because the three pointers have different classes and none
    // could be deduced. The bars start hidden; montrerLesBarres decides which are seen.
    for (QWidget* barre : std::initializer_list<QWidget*>{analyse, traduction, envoi}) {
        barre->hide();
        pile->addWidget(barre);
    }

    modele_ = new ModeleDeLaGrille(etat.memo(), this);
    grille_ = new GrilleInteractive(*modele_, horloge);
    pile->addWidget(grille_, 1);
    setMinimumWidth(int(ColonnesDeLaFenetre::grilleReduite));

    // The selection travels both ways: the grid reports it to RootView here, and RootView's change
    // of `selection` sets it on the grid below.
    connect(grille_, &PhotoGridView::selectionChangee, &etat, &RootView::setSelection);
    connect(&grille_->selectionDeLaGrille(), &SelectionDeLaGrille::toutesLesPhotosFaites, this,
        [this](const QSet<QUuid>& toutes, const QList<QUuid>& ids) {
            this->etat.memo().noterToutesLesPhotos(toutes, ids);
        });
    // Sends each changed field to the one part of the panel that depends on it. The filter and the
    // search share a case because the empty state is computed from both; a missing filter takes
    // the heading of LibraryFilter::all().
    connect(&etat, &RootView::change, this, [this](RootView::Champ champ) {
        switch (champ) {
        case RootView::Champ::selection: grille_->setSelection(this->etat.selection()); break;
        case RootView::Champ::filter:
        case RootView::Champ::debouncedSearch: {
            const auto filtre = this->etat.filter();
            grille_->setRubrique(filtre.value_or(LibraryFilter::all()).description());
            montrerLEtatVide(etatVide(filtre, this->etat.debouncedSearch()));
            break;
        }
        case RootView::Champ::showExport: montrerLesBarres(); break;
        case RootView::Champ::restesDuRenommage: construireLesAvis(); break;
        default: break;
        }
    });
    // The connections above only react to later changes, so the starting heading and empty state,
    // for no filter and no search, are set by hand.
    grille_->setRubrique(LibraryFilter::all().description());
    montrerLEtatVide(etatVide(std::nullopt, {}));
    // Until the library has been read, montrerLEtatVide holds the empty state back; this passes
    // the stored one again, now to be shown.
    connect(&etat.bibliotheque(), &Bibliotheque::lue, this, [this] { montrerLEtatVide(etatVide_); });
    // Hiding a banner only writes a setting; the banner leaves because the written key comes back
    // here and the notices are rebuilt. A new setting that hides a notice must be added to this
    // test.
    connect(&etat, &RootView::reglageChange, this, [this](const QString& cle) {
        if (cle == RootView::cleBandeauSansCompteMasque || cle == RootView::cleBandeauSansCreditMasque
            || cle == u"avertissementsMasques"_s)
            construireLesAvis();
    });
    // Comes last, because the two methods use the notices' layout and the bars created above.
    suivreEnContinu(this, [this] { construireLesAvis(); });
    suivreEnContinu(this, [this] { montrerLesBarres(); });
}

PanneauDeLaGrille::~PanneauDeLaGrille() = default;

void PanneauDeLaGrille::montrerLesBarres()
{
    // A bar stays after its run when photos failed, until it is dismissed: stopped with 2 failures
    // it remains, stopped with 0 it goes.
    const auto& a = *etat.analysis();
    analyse->setVisible(a.isRunning() || (a.failed() > 0 && !a.barreDesEchecsMasquee()));
    const auto& t = *etat.traduction();
    traduction->setVisible(t.isRunning() || (t.failed() > 0 && !t.barreDesEchecsMasquee()));
    // The sending's bar gives way to the export sheet while that is open, which is why a change of
    // showExport calls this method.
    envoi->setVisible(!etat.showExport() && EnvoiProgressBar::aMontrer(*etat.envoi()));
}

// Rebuilds the whole stack from the current state instead of updating it, in a fixed order from
// top to bottom: account or credits, stopped analysis, messages of the service, interrupted
// renaming.
void PanneauDeLaGrille::construireLesAvis()
{
    // Read everything first, so that the change feeds see every value the notices depend on.
    const bool connecte = compte.isSignedIn();
    const qint64 credits = compte.credits();
    const QList<Avertissement> avertissements = compte.avertissements();
    const std::optional<QString> arret = etat.analysis()->fatalMessage();

    // takeAt hands over the layout item, which must be deleted here, but not its widget. The
    // widget goes through deleteLater because the rebuild can be started by a click inside that
    // very banner; it is hidden at once so that it does not linger beside the new ones.
    while (QLayoutItem* item = pileDesAvis->takeAt(0)) {
        if (QWidget* ancien = item->widget()) {
            ancien->hide();
            ancien->deleteLater();
        }
        delete item;
    }
    const auto reglages = [this] { ouvrirReglages(ouvrir); };

    if (const auto raison = AvisDuService::raisonDuBandeau(connecte, credits,
            etat.drapeau(RootView::cleBandeauSansCompteMasque), etat.drapeau(RootView::cleBandeauSansCreditMasque))) {
        // Each reason has its own flag, so hiding the banner for the missing account does not hide
        // the one for missing credits.
        const QString cle = *raison == ManualModeBanner::Reason::notSignedIn ? RootView::cleBandeauSansCompteMasque
                                                                             : RootView::cleBandeauSansCreditMasque;
        // "Se connecter" and "Acheter des crédits" lead to the account tab, also when the window is
        // open on another one.
        const auto compteDansLesReglages = [this] {
            // The tab is requested before the window is opened, so that the request is already
            // there when it appears.
            AppSettings::shared().setOngletReglagesDemande(0);
            ouvrirReglages(ouvrir);
        };
        pileDesAvis->addWidget(
            new ManualModeBanner(*raison, compteDansLesReglages, [this, cle] { etat.setDrapeau(cle, true); }));
    }
    // This strip gets no way to be closed: it stays as long as the coordinator holds a fatal
    // message.
    if (arret)
        pileDesAvis->addWidget(stripDAnalyseInterrompue(*arret, reglages));
    for (const auto& avertissement :
        AvisDuService::visibles(avertissements, etat.avertissementsMasques(), AvisDuService::numeroDeBuild())) {
        QList<QWidget*> actions;
        // The button exists only when the message has an address and AdresseAOuvrir does not
        // refuse it; otherwise the banner shows its text alone.
        if (avertissement.url && !AdresseAOuvrir::refus(*avertissement.url)) {
            auto* plus = new QPushButton(traduire(u"En savoir plus"_s));
            const QUrl adresse = *avertissement.url;
            connect(plus, &QPushButton::clicked, plus, [adresse] { (void)AdresseAOuvrir::ouvrir(adresse); });
            actions << plus;
        }
        // Copied because the closure outlives this turn of the loop, and `avertissement` is only a
        // reference into the list.
        const QString code = avertissement.code;
        auto* bandeau = new BandeauDeProbleme(
            Avertissement::texte(avertissement.titre), Avertissement::texte(avertissement.detail),
            Palette::couleur(CouleurSysteme::orange), u"info.circle.fill"_s,
            [this, code] {
                etat.setAvertissementsMasques(AvisDuService::apresMasquage(etat.avertissementsMasques(), code));
            },
            actions);
        bandeau->setObjectName(u"avertissement:"_s + code);
        pileDesAvis->addWidget(bandeau);
    }
    // The list is copied into the button's callback, so the files shown are those the banner
    // counted. One file takes the singular sentence, three the plural with %d replaced by 3;
    // closing the banner empties the list in RootView.
    if (const QStringList restes = etat.restesDuRenommage(); !restes.isEmpty()) {
        auto* afficher = new QPushButton(traduire(u"Afficher dans le gestionnaire de fichiers"_s));
        connect(afficher, &QPushButton::clicked, this, [restes] { afficherDansLeFinder(restes); });
        auto* bandeau = new BandeauDeProbleme(traduire(u"Renommage interrompu"_s),
            formaterSelonLeNombre(restes.size(),
                u"%d fichier reste sous un nom provisoire caché. Son journal est gardé : il sera remis en ordre au "
                u"prochain lancement si c'est possible."_s,
                u"%d fichiers restent sous un nom provisoire caché. Leur journal est gardé : ils seront remis en "
                u"ordre au prochain lancement si c'est possible."_s),
            Palette::couleur(CouleurSysteme::orange), u"exclamationmark.triangle.fill"_s,
            [this] { etat.setRestesDuRenommage({}); }, {afficher});
        bandeau->setObjectName(u"renommageInterrompu"_s);
        pileDesAvis->addWidget(bandeau);
    }
    // The old items have all been taken out, so the count covers the new notices only; with none,
    // the container is hidden.
    avis_->setVisible(pileDesAvis->count() > 0);
}

void PanneauDeLaGrille::changeEvent(QEvent* evenement)
{
    // The notices receive their translated texts when they are built, so a new language means
    // building them again.
    if (evenement->type() == QEvent::LanguageChange)
        construireLesAvis();
    QWidget::changeEvent(evenement);
}

void PanneauDeLaGrille::montrerLEtatVide(std::optional<EtatVide> voulu)
{
    // The wanted state is stored even when it cannot be shown yet, for the call made once the
    // library is read. That call passes etatVide_ itself, which works because the parameter is a
    // copy.
    etatVide_ = std::move(voulu);
    grille_->setEtatVide(etat.bibliotheque().estLue() ? etatVide_ : std::nullopt);
}
