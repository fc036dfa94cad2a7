// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/PageLegale.h"
#include "Views/Browsing/DialogueTag.h"
#include "Views/Browsing/EntreesDeLaListe.h"
#include "Views/MainWindow/EtapeTutoriel.h"
#include "platform/Threads/Horloge.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <optional>

class AnalysisCoordinator;
class AppSettings;
class PVAccount;
class Bibliotheque;
class EnvoiCoordinator;
class ImportService;
class MemoListes;
class Photo;
class TraductionCoordinator;
class UserDefaults;

// The state of the main window, apart from its widgets: what the window keeps while it exists
// (filter, selection, search, sheets asked for, pending confirmations, tutorial step), the view
// settings it keeps in the user defaults, and the objects it makes once and keeps as long as it
// lives (the memo of the lists, the three coordinators, the import service). A presentation is
// asked for by setting its field and closes by clearing it. Each change is announced by `change`
// (a stored setting by `reglageChange` with its key). Main thread only.
class RootView : public QObject {
    Q_OBJECT
public:
    // A banner of the window (its texts already translated).
    struct Banner {
        QUuid id = QUuid::createUuid();
        QString title;
        QString message;
        bool isError = false;
        friend bool operator==(const Banner&, const Banner&) = default;
    };

    enum class Champ : std::uint8_t {
        filter,
        selection,
        selectionDuPanneau,
        searchText,
        debouncedSearch,
        showAnalysisSheet,
        avertirRienACompleter,
        remplacerAuDepart,
        showTraduction,
        showExport,
        showAide,
        banner,
        restesDuRenommage,
        pendingRemoval,
        pendingSuppression,
        pendingEffacement,
        pendingRename,
        lotRenomme,
        nouveauNomDeLot,
        isTargetedForDrop,
        dialogueTag,
        tagSurvole,
        ordrePerso,
        etapeTutoriel,
        largeurDuDetail,
        apercu,
        apercuListe,
        pageLegale,
    };

    // The delay between the last change of the search text and its use.
    static constexpr Horloge::Duree delaiDeRecherche{220};

    // The coordinators of analysis and translation work for `compte` with `settings`.
    RootView(Bibliotheque& bibliotheque, AppSettings& settings, PVAccount& compte, UserDefaults& defauts,
        Horloge& horloge = Horloge::systeme(), QObject* parent = nullptr);
    ~RootView() override;

    [[nodiscard]] Bibliotheque& bibliotheque() const { return biblio; }
    [[nodiscard]] UserDefaults& defauts() const { return defauts_; }
    [[nodiscard]] MemoListes& memo() const { return *memo_; }
    [[nodiscard]] const std::shared_ptr<AnalysisCoordinator>& analysis() const { return analysis_; }
    [[nodiscard]] const std::shared_ptr<TraductionCoordinator>& traduction() const { return traduction_; }
    [[nodiscard]] const std::shared_ptr<EnvoiCoordinator>& envoi() const { return envoi_; }
    [[nodiscard]] ImportService& importService() const { return *importService_; }

    // What the visible list reads of this state (an absent filter as `all`).
    [[nodiscard]] EntreesDeLaListe entrees() const;
    // The tag counts over the library (a name a photo carries twice counts twice).
    [[nodiscard]] const QHash<QString, qint64>& comptesDesTags() const;

    // View state.
#define PICTAVO_CHAMPS_DE_ROOTVIEW(C)                                           \
    C(filter, setFilter, std::optional<LibraryFilter>)                          \
    C(selection, setSelection, QSet<QUuid>)                                     \
    C(selectionDuPanneau, setSelectionDuPanneau, QSet<QUuid>)                   \
    C(debouncedSearch, setDebouncedSearch, QString)                             \
    C(showAnalysisSheet, setShowAnalysisSheet, bool)                            \
    C(avertirRienACompleter, setAvertirRienACompleter, bool)                    \
    C(remplacerAuDepart, setRemplacerAuDepart, bool)                            \
    C(showTraduction, setShowTraduction, bool)                                  \
    C(showExport, setShowExport, bool)                                          \
    C(showAide, setShowAide, bool)                                              \
    C(banner, setBanner, std::optional<Banner>)                                 \
    C(restesDuRenommage, setRestesDuRenommage, QStringList)                     \
    C(pendingRemoval, setPendingRemoval, QList<std::shared_ptr<Photo>>)         \
    C(pendingSuppression, setPendingSuppression, QList<std::shared_ptr<Photo>>) \
    C(pendingEffacement, setPendingEffacement, QList<std::shared_ptr<Photo>>)   \
    C(pendingRename, setPendingRename, QList<std::shared_ptr<Photo>>)           \
    C(lotRenomme, setLotRenomme, std::optional<QString>)                        \
    C(nouveauNomDeLot, setNouveauNomDeLot, QString)                             \
    C(isTargetedForDrop, setIsTargetedForDrop, bool)                            \
    C(dialogueTag, setDialogueTag, DialogueTag)                                 \
    C(tagSurvole, setTagSurvole, std::optional<QString>)                        \
    C(ordrePerso, setOrdrePerso, std::optional<QList<QUuid>>)                   \
    C(etapeTutoriel, setEtapeTutoriel, std::optional<EtapeTutoriel>)            \
    C(largeurDuDetail, setLargeurDuDetail, double)                              \
    C(apercu, setApercu, std::optional<QUrl>)                                   \
    C(apercuListe, setApercuListe, QList<QUrl>)                                 \
    C(pageLegale, setPageLegale, std::optional<PageLegale>)

#define PICTAVO_ACCES(nom, setter, Type)               \
    [[nodiscard]] const Type& nom() const              \
    {                                                  \
        return nom##_;                                 \
    }                                                  \
    void setter(Type valeur)                           \
    {                                                  \
        ecrire(nom##_, std::move(valeur), Champ::nom); \
    }
    PICTAVO_CHAMPS_DE_ROOTVIEW(PICTAVO_ACCES)
#undef PICTAVO_ACCES

    // The export sheet about to open shows the last send (asked by the sending strip's
    // "Détails"), not a new export; the sheet takes it as it opens.
    [[nodiscard]] bool exportSurLEnvoi() const { return exportSurLEnvoi_; }
    void setExportSurLEnvoi(bool surLEnvoi) { exportSurLEnvoi_ = surLEnvoi; }

    // The search field's text: applied to debouncedSearch once it stayed unchanged for
    // delaiDeRecherche (each change starts the wait again).
    [[nodiscard]] const QString& searchText() const
    {
        return searchText_;
    }
    void setSearchText(const QString& texte);

    // Stored settings (an absent or mistyped value reads as its default; a write stores at once).
    [[nodiscard]] TriGrille tri() const;
    void setTri(TriGrille tri);
    [[nodiscard]] bool triCroissant() const;
    void setTriCroissant(bool croissant);
    [[nodiscard]] PorteeDeRecherche porteeRecherche() const;
    void setPorteeRecherche(PorteeDeRecherche portee);
    [[nodiscard]] double largeurColonne() const;
    void setLargeurColonne(double largeur);
    [[nodiscard]] double largeurDroite() const;
    void setLargeurDroite(double largeur);
    [[nodiscard]] bool drapeau(const QString& cle) const;
    void setDrapeau(const QString& cle, bool valeur);
    [[nodiscard]] QString avertissementsMasques() const;
    void setAvertissementsMasques(const QString& codes);

    // The keys of the stored flags.
    static const QString cleTutorielDejaVu;
    static const QString cleBienvenueVue;
    static const QString cleBandeauSansCompteMasque;
    static const QString cleBandeauSansCreditMasque;

    // The menu's "Retirer les photos exportées": the photos whose stored status is exactly
    // `exporte`, in library order, become pendingRemoval; nothing when there is none.
    void retirerLesExportees();
    // The menu's "Vider la bibliothèque": every photo becomes pendingRemoval; nothing when empty.
    void retirerTout();

Q_SIGNALS:
    void change(RootView::Champ champ);
    // A stored setting changed (its key), whoever wrote it.
    void reglageChange(const QString& cle);

private:
    template <class Type>
    void ecrire(Type& champ, Type valeur, Champ nom)
    {
        if (champ == valeur)
            return;
        champ = std::move(valeur);
        Q_EMIT change(nom);
    }

    Bibliotheque& biblio;
    UserDefaults& defauts_;
    bool exportSurLEnvoi_ = false;
    Horloge& horloge;
    std::unique_ptr<MemoListes> memo_;
    std::shared_ptr<AnalysisCoordinator> analysis_;
    std::shared_ptr<TraductionCoordinator> traduction_;
    std::shared_ptr<EnvoiCoordinator> envoi_;
    std::unique_ptr<ImportService> importService_;

#define PICTAVO_STOCKAGE(nom, setter, Type) Type nom##_{};
    PICTAVO_CHAMPS_DE_ROOTVIEW(PICTAVO_STOCKAGE)
#undef PICTAVO_STOCKAGE
    QString searchText_;
    Alarme attenteDeRecherche;
};
