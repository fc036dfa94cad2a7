// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/ThemeDuSysteme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

// Asks the desktop portal over D-Bus for the colour scheme and keeps the latest result. The first
// read and the change signal both decode through depuisLaValeur, store through definir and then
// emit changee. The read is answered later through the event loop, so listeners must expect an
// empty value until then.
const QString servicePortail = QStringLiteral("org.freedesktop.portal.Desktop");
const QString cheminPortail = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interfaceReglages = QStringLiteral("org.freedesktop.portal.Settings");
const QString espaceApparence = QStringLiteral("org.freedesktop.appearance");
const QString cleSchema = QStringLiteral("color-scheme");

} // namespace

std::optional<Apparence> ThemeDuSysteme::depuisLaValeur(const QVariant& valeur)
{
    // Read answers a variant inside a variant; a signal carries one level. At most a few levels.
    QVariant v = valeur;
    // A uint 1 wrapped in two variants takes two turns and leaves the plain 1 for the conversion
    // below.
    for (int niveau = 0; niveau < 4 && v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>();
         ++niveau)
        v = v.value<QDBusVariant>().variant();
    bool ok = false;
    const uint schema = v.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    if (schema == 1)
        return Apparence::sombre;
    if (schema == 2)
        return Apparence::claire;
    // 0 and any other number, such as 3, count as no preference.
    return std::nullopt;
}

ThemeDuSysteme::ThemeDuSysteme(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus(bus)
{
    // Without a bus no answer can come, so the read counts as answered at once, with no value and
    // no changee.
    if (!this->bus.isConnected()) {
        repondu = true;
        return;
    }
    // Subscribing before the read leaves no gap in which a change could go unnoticed.
    this->bus.connect(servicePortail, cheminPortail, interfaceReglages, QStringLiteral("SettingChanged"), this,
        SLOT(reglageChange(QDBusMessage)));
    QDBusMessage lecture
        = QDBusMessage::createMethodCall(servicePortail, cheminPortail, interfaceReglages, QStringLiteral("Read"));
    lecture << espaceApparence << cleSchema;
    auto* attente = new QDBusPendingCallWatcher(this->bus.asyncCall(lecture, 5000), this);
    connect(attente, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* appel) {
        appel->deleteLater();
        repondu = true;
        const QDBusPendingReply<QDBusVariant> reponse = *appel;
        // An error leaves apparence_ as it is, since a signal may already have set it, but
        // listeners still learn that the read is over.
        if (reponse.isError()) {
            Q_EMIT changee();
            return;
        }
        definir(depuisLaValeur(QVariant::fromValue(reponse.value())));
        Q_EMIT changee();
    });
}

void ThemeDuSysteme::reglageChange(const QDBusMessage& signal)
{
    const QList<QVariant> arguments = signal.arguments();
    // The subscription does not filter on arguments, so changes of other settings arrive here too
    // and are dropped.
    if (arguments.size() != 3 || arguments.at(0).toString() != espaceApparence
        || arguments.at(1).toString() != cleSchema)
        return;
    definir(depuisLaValeur(arguments.at(2)));
    Q_EMIT changee();
}

void ThemeDuSysteme::definir(std::optional<Apparence> apparence)
{
    apparence_ = apparence;
}
