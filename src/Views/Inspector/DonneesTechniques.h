// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class LienEmplacement;
class Photo;
class QLabel;
class QVBoxLayout;
class SuiviContinu;

// The read-only rows of the "Données techniques" group, each left out while its value is empty:
// camera, lens, settings, dimensions (with the resolution once read), weight, original name,
// location (a link that reveals the file), analysis and metadata-write dates. Labels are 118
// points wide; values are shown as stored, selectable, wrapping.
class DonneesTechniques final : public QWidget {
    Q_OBJECT
public:
    static constexpr int largeurDuLibelle = 118;
    static constexpr int espacement = 5;

    struct Ligne {
        QString libelle; // French
        QString valeur;
    };
    // The rows other than the location, in order, those of an empty value left out.
    [[nodiscard]] static QList<Ligne> lignes(const Photo& photo, std::optional<int> dpi);

    DonneesTechniques(std::shared_ptr<Photo> photo, AppSettings& settings, std::function<void(const QString&)> reveler,
        QWidget* parent = nullptr);
    ~DonneesTechniques() override;

    void montrer(std::shared_ptr<Photo> photo);
    void setDpi(std::optional<int> dpi);

    // The labels shown, in order, and the value of a label.
    [[nodiscard]] QStringList libelles() const;
    [[nodiscard]] QLabel* valeur(const QString& libelleFrancais) const;
    [[nodiscard]] LienEmplacement* lien() const { return lien_; }

private:
    void relire();

    std::shared_ptr<Photo> photo;
    AppSettings& settings;
    std::optional<int> dpi;
    std::function<void(const QString&)> reveler;
    QVBoxLayout* colonne;
    QList<QWidget*> rangees;
    QList<std::pair<QString, QLabel*>> valeurs;
    QWidget* rangeeDuLien;
    QLabel* libelleDuLien;
    LienEmplacement* lien_;
    int positionDuLien = 0;
    SuiviContinu* suivi = nullptr;
};
