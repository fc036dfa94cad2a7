// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Base/Apparence.h"

#include <QDBusConnection>
#include <QObject>

#include <optional>

class QDBusMessage;

// The desktop's preferred colour scheme, as the desktop portal tells it (org.freedesktop.portal
// Settings, "org.freedesktop.appearance" "color-scheme": 1 dark, 2 light, 0 no preference), read
// once without blocking and followed through its SettingChanged signal. Qt 6.4 has no call of its
// own for it.
class ThemeDuSysteme : public QObject {
    Q_OBJECT
public:
    explicit ThemeDuSysteme(const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // The preferred appearance; none while the portal has not answered, has no preference or is
    // absent.
    [[nodiscard]] std::optional<Apparence> apparence() const { return apparence_; }
    // Whether the portal answered the first read (with a value or an error).
    [[nodiscard]] bool aRepondu() const { return repondu; }

    // The scheme's value of the portal as an appearance.
    [[nodiscard]] static std::optional<Apparence> depuisLaValeur(const QVariant& valeur);

Q_SIGNALS:
    void changee();

public Q_SLOTS:
    // The portal's SettingChanged (Qt D-Bus reaches public slots only).
    void reglageChange(const QDBusMessage& signal);

private:
    void definir(std::optional<Apparence> apparence);

    QDBusConnection bus;
    std::optional<Apparence> apparence_;
    bool repondu = false;
};
