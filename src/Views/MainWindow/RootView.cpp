// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/RootView.h"

#include "Files/Import/ImportService.h"
#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Photo.h"
#include "Runs/AnalysisCoordinator.h"
#include "Runs/TraductionCoordinator.h"
#include "Sending/EnvoiCoordinator.h"
#include "Views/Browsing/MemoListes.h"
#include "platform/Defaults/UserDefaults.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Holds the window's state and gives access to it from one place. Fields that live only as long as
// the window change through `ecrire`, which stays silent when the value is equal. Settings have no
// copy here: a read goes to the user defaults, and a write comes back to listeners through
// `reglageChange`. A typed search passes through a delay and a preparation of the texts before it
// reaches `debouncedSearch`, and `entrees` then gathers both kinds of state into one value for the
// list.
const QString cleTri = u"triGrille"_s;
const QString cleTriCroissant = u"triGrilleCroissant"_s;
const QString clePortee = u"porteeRecherche"_s;
const QString cleLargeurGauche = u"largeurColonneGauche"_s;
const QString cleLargeurDroite = u"largeurColonneDroite"_s;
const QString cleAvertissements = u"avertissementsMasques"_s;

// The case whose raw value is stored, or `defaut`.
template <class Enum>
Enum depuisLeBrut(const std::optional<QString>& brut, Enum defaut, int nombre)
{
    if (!brut)
        return defaut;
    // Reading tries the cases numbered 0 to `nombre` - 1, so the enum must start at 0 without gaps
    // and `nombre` must follow its size: with 5, a sixth case could be stored but would read back
    // as `defaut`.
    for (int i = 0; i < nombre; ++i) {
        if (rawValue(Enum(i)) == *brut)
            return Enum(i);
    }
    return defaut;
}

} // namespace

const QString RootView::cleTutorielDejaVu = u"tutorielDejaVu"_s;
const QString RootView::cleBienvenueVue = u"bienvenueVue"_s;
const QString RootView::cleBandeauSansCompteMasque = u"bandeauSansCompteMasque"_s;
const QString RootView::cleBandeauSansCreditMasque = u"bandeauSansCreditMasque"_s;

RootView::RootView(Bibliotheque& bibliotheque, AppSettings& settings, PVAccount& compte, UserDefaults& defauts,
    Horloge& horloge, QObject* parent)
    : QObject(parent), biblio(bibliotheque), defauts_(defauts), horloge(horloge),
      memo_(std::make_unique<MemoListes>(bibliotheque)),
      analysis_(std::make_shared<AnalysisCoordinator>(AnalysisCoordinator::analyseDuLot(), settings, compte, horloge)),
      traduction_(std::make_shared<TraductionCoordinator>(settings, compte, horloge)),
      envoi_(std::make_shared<EnvoiCoordinator>()), importService_(std::make_unique<ImportService>(horloge))
{
    // Signal joined to signal: a write made by another holder of the same defaults is announced
    // too, with its key.
    connect(&defauts_, &UserDefaults::changed, this, &RootView::reglageChange);
    // The left column counts what the grid shows: the demo photos of a step over an empty library.
    connect(this, &RootView::change, this, [this](Champ champ) {
        // The memo learns only whether a step is shown, so going from one step to the next hands
        // it the same `true` again.
        if (champ == Champ::etapeTutoriel)
            memo_->setTutoriel(etapeTutoriel_.has_value());
    });
}

// Defined here, where MemoListes and ImportService are complete types: the header only declares
// them, and their unique_ptr members could not be destroyed from there.
RootView::~RootView() = default;

EntreesDeLaListe RootView::entrees() const
{
    // A copy taken at the call: later changes of the window do not reach it, so the list has to
    // ask again after a `change` or a `reglageChange`.
    EntreesDeLaListe e;
    e.filter = filter_.value_or(LibraryFilter::all());
    e.debouncedSearch = debouncedSearch_;
    e.porteeRecherche = porteeRecherche();
    e.tri = tri();
    e.triCroissant = triCroissant();
    e.ordrePerso = ordrePerso_;
    e.selection = selection_;
    e.tutoriel = etapeTutoriel_.has_value();
    return e;
}

const QHash<QString, qint64>& RootView::comptesDesTags() const
{
    return memo_->comptesDesTags();
}

void RootView::setSearchText(const QString& texte)
{
    // An unchanged text must not restart the wait already running.
    if (texte == searchText_)
        return;
    searchText_ = texte;
    Q_EMIT change(Champ::searchText);
    // The photos' texts are read while the user types; the text applies once they are.
    if (!texte.isEmpty())
        memo_->preparerLesTextes(porteeRecherche());
    // The new alarm takes the place of the previous one: with changes at 0 and 100, the wait of
    // 220 ends at 320. The text is read when the callback runs, not when it is scheduled, so
    // whatever was typed during the preparation is what applies. An emptied field waits in the
    // same way.
    attenteDeRecherche = horloge.programmer(
        delaiDeRecherche, [this] { memo_->apresLaPreparation([this] { setDebouncedSearch(searchText_); }); });
}

TriGrille RootView::tri() const
{
    // 5 is the number of cases tried; it has to grow with TriGrille.
    return depuisLeBrut(defauts_.string(cleTri), TriGrille::importe, 5);
}

void RootView::setTri(TriGrille tri)
{
    // The file is written off the main thread: the new order is what the user waits for.
    defauts_.setSansAttendre(cleTri, rawValue(tri));
}

bool RootView::triCroissant() const
{
    return defauts_.boolean(cleTriCroissant).value_or(false);
}

void RootView::setTriCroissant(bool croissant)
{
    defauts_.setSansAttendre(cleTriCroissant, croissant);
}

PorteeDeRecherche RootView::porteeRecherche() const
{
    return depuisLeBrut(defauts_.string(clePortee), PorteeDeRecherche::tout, 5);
}

void RootView::setPorteeRecherche(PorteeDeRecherche portee)
{
    defauts_.set(clePortee, rawValue(portee));
}

double RootView::largeurColonne() const
{
    return defauts_.real(cleLargeurGauche).value_or(248);
}

void RootView::setLargeurColonne(double largeur)
{
    defauts_.set(cleLargeurGauche, largeur);
}

double RootView::largeurDroite() const
{
    return defauts_.real(cleLargeurDroite).value_or(380);
}

void RootView::setLargeurDroite(double largeur)
{
    defauts_.set(cleLargeurDroite, largeur);
}

bool RootView::drapeau(const QString& cle) const
{
    // A flag never written reads as false, so a "seen" or "hidden" key needs no first value.
    return defauts_.boolean(cle).value_or(false);
}

void RootView::setDrapeau(const QString& cle, bool valeur)
{
    defauts_.set(cle, valeur);
}

QString RootView::avertissementsMasques() const
{
    return defauts_.string(cleAvertissements).value_or(QString());
}

void RootView::setAvertissementsMasques(const QString& codes)
{
    defauts_.set(cleAvertissements, codes);
}

void RootView::retirerLesExportees()
{
    QList<std::shared_ptr<Photo>> exportees;
    // The list is held by a const local for the whole loop, which keeps it alive and avoids
    // detaching it.
    for (const auto liste = biblio.photos(); const auto& photo : liste) {
        if (photo->statusRaw() == u"exporte"_s)
            exportees.append(photo);
    }
    // This only asks for the removal; the list waits in pendingRemoval. When nothing matches, a
    // request already pending stays as it was.
    if (!exportees.isEmpty())
        setPendingRemoval(std::move(exportees));
}

void RootView::retirerTout()
{
    auto photos = biblio.photos();
    if (!photos.isEmpty())
        setPendingRemoval(std::move(photos));
}
