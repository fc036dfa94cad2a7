// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <memory>

class EditionsDUnePhoto;
class LabeledField;
class Photo;
class QCalendarWidget;
class QDateEdit;
class VueDeSymbole;

// The capture-date row of the photo shown by `editions`: "Date de prise de vue" over a day-only
// date picker with its calendar, in the locale of the interface language, showing "—" for a photo
// without a date (nothing is stored for it). While the date is uncertain the row has the hint
// "Aucune date EXIF : date du fichier, à vérifier." and an orange warning symbol. A date is
// committed once per choice through EditionsDUnePhoto::changerDate, one step "Changement de date":
// each day picked in the calendar, the stored day too (which confirms an uncertain date), and the
// end of typing (Return, leaving the field) that changed the day.
class LigneDeDate final : public QWidget {
    Q_OBJECT
public:
    explicit LigneDeDate(EditionsDUnePhoto& editions, QWidget* parent = nullptr);
    ~LigneDeDate() override;

    [[nodiscard]] LabeledField* champ() const { return champ_; }
    [[nodiscard]] QDateEdit* selecteur() const { return selecteur_; }
    // The picker's calendar, made on first use with its connections, locale and day.
    [[nodiscard]] QCalendarWidget* calendrier();
    // Whether the calendar was made.
    [[nodiscard]] bool calendrierFait() const { return calendrier_ != nullptr; }
    [[nodiscard]] VueDeSymbole* avertissement() const { return avertissement_; }
    // The hint is shown (the date is uncertain).
    [[nodiscard]] bool indicationMontree() const;

    // The day picked: stored, with the time of day kept, and the date no longer uncertain.
    void choisir(const QDate& jour);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void relire();
    // The calendar made follows the interface's locale and the photo's day.
    void accorderLeCalendrier();

    EditionsDUnePhoto& editions;
    std::shared_ptr<Photo> photo;
    QDateEdit* selecteur_;
    QCalendarWidget* calendrier_ = nullptr;
    VueDeSymbole* avertissement_;
    LabeledField* champ_;
};
