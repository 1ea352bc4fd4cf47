// The PC/SC backend of the card reader. Contactless readers on PC/SC present a MIFARE Classic
// card through the reader's pseudo-APDUs (class FF): load a key into the reader, authenticate
// a block with it, read a block. The client library is loaded at run time, so that the program
// runs on a machine without pcsc-lite and then simply has no reader.

#include "CardReader.h"

#include <winscard.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace
{
// The client library's entry points, looked up once per run.
struct PcscApi {
    decltype(&::SCardEstablishContext) establish = nullptr;
    decltype(&::SCardReleaseContext) release = nullptr;
    decltype(&::SCardListReaders) listReaders = nullptr;
    decltype(&::SCardConnect) connect = nullptr;
    decltype(&::SCardDisconnect) disconnect = nullptr;
    decltype(&::SCardTransmit) transmit = nullptr;

    bool complete() const
    {
        return establish && release && listReaders && connect && disconnect && transmit;
    }
};

template <typename F>
void lookUp(void *lib, const char *name, F &fn)
{
    fn = reinterpret_cast<F>(dlsym(lib, name));
}

const PcscApi *pcscApi()
{
    static const PcscApi *api = []() -> const PcscApi * {
        void *lib = dlopen("libpcsclite.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return nullptr;
        static PcscApi a;
        lookUp(lib, "SCardEstablishContext", a.establish);
        lookUp(lib, "SCardReleaseContext", a.release);
        lookUp(lib, "SCardListReaders", a.listReaders);
        lookUp(lib, "SCardConnect", a.connect);
        lookUp(lib, "SCardDisconnect", a.disconnect);
        lookUp(lib, "SCardTransmit", a.transmit);
        if (!a.complete()) {
            dlclose(lib);
            return nullptr;
        }
        return &a;
    }();
    return api;
}

// Answers meaning the context or the reader went away (service restarted, reader plugged
// again): worth one fresh look for the reader.
bool lostReader(LONG rc)
{
    return rc == SCARD_E_NO_SERVICE || rc == SCARD_E_SERVICE_STOPPED || rc == SCARD_E_INVALID_HANDLE ||
           rc == SCARD_E_UNKNOWN_READER || rc == SCARD_E_READER_UNAVAILABLE || rc == SCARD_E_NO_READERS_AVAILABLE;
}

class PcscCardReader final : public CardReader
{
public:
    explicit PcscCardReader(const PcscApi &api) : m_api(api) {}
    ~PcscCardReader() override { Exit(); }

    bool Init() override
    {
        Exit();
        m_initialised = openContext() && findReader();
        if (!m_initialised)
            closeContext();
        return m_initialised;
    }

    // PC/SC has no common buzzer command; the usual readers signal a card by themselves.
    bool Beep(int) override { return m_initialised; }

    bool SelectCard(int) override
    {
        dropCard();
        if (!m_initialised)
            return false;
        if (m_hasContext && !lostReader(connectCard()))
            return m_hasCard;
        // The service restarted, or the reader was unplugged: look for a reader anew.
        closeContext();
        if (openContext() && findReader())
            connectCard();
        else
            closeContext();
        return m_hasCard;
    }

    bool Authenticate(int keyMode, int block, const Key &key) override
    {
        if (!m_hasCard || block < 0 || block > 255)
            return false;
        // Key into the reader's volatile key slot 0, then authenticate the block with it.
        std::vector<BYTE> load{0xFF, 0x82, 0x00, 0x00, 0x06};
        load.insert(load.end(), key.begin(), key.end());
        std::vector<BYTE> data;
        if (!transmit(load, data))
            return false;
        const BYTE keyType = keyMode < 4 ? 0x60 : 0x61;
        const std::vector<BYTE> auth{0xFF, 0x86, 0x00, 0x00, 0x05, 0x01, 0x00, BYTE(block), keyType, 0x00};
        return transmit(auth, data);
    }

    bool ReadHex(int block, QString &text) override
    {
        if (!m_hasCard || block < 0 || block > 255)
            return false;
        const std::vector<BYTE> read{0xFF, 0xB0, 0x00, BYTE(block), 0x10};
        std::vector<BYTE> data;
        if (!transmit(read, data) || data.size() != 16)
            return false;
        text = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(data.data()), 16).toHex().toUpper());
        return true;
    }

    void Exit() override
    {
        dropCard();
        closeContext();
        m_initialised = false;
    }

private:
    bool openContext()
    {
        m_hasContext = m_api.establish(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &m_context) == SCARD_S_SUCCESS;
        return m_hasContext;
    }

    void closeContext()
    {
        if (m_hasContext)
            m_api.release(m_context);
        m_hasContext = false;
        m_reader.clear();
    }

    bool findReader()
    {
        DWORD length = 0;
        if (m_api.listReaders(m_context, nullptr, nullptr, &length) != SCARD_S_SUCCESS || length < 2)
            return false;
        std::vector<char> names(length);
        if (m_api.listReaders(m_context, nullptr, names.data(), &length) != SCARD_S_SUCCESS)
            return false;
        names.back() = '\0';
        m_reader = names.data();  // the first of the list
        return !m_reader.empty();
    }

    LONG connectCard()
    {
        DWORD protocol = 0;
        const LONG rc = m_api.connect(m_context, m_reader.c_str(), SCARD_SHARE_SHARED,
                                      SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &m_card, &protocol);
        m_hasCard = rc == SCARD_S_SUCCESS;
        m_protocol = protocol;
        return rc;
    }

    void dropCard()
    {
        if (m_hasCard)
            m_api.disconnect(m_card, SCARD_LEAVE_CARD);
        m_hasCard = false;
    }

    // Sends one command; true when the card answered 90 00, with the bytes before that status.
    bool transmit(const std::vector<BYTE> &command, std::vector<BYTE> &answer)
    {
        SCARD_IO_REQUEST pci{};
        pci.dwProtocol = m_protocol;
        pci.cbPciLength = sizeof(SCARD_IO_REQUEST);
        BYTE buffer[MAX_BUFFER_SIZE];
        DWORD length = sizeof(buffer);
        if (m_api.transmit(m_card, &pci, command.data(), DWORD(command.size()), nullptr, buffer, &length) !=
                SCARD_S_SUCCESS ||
            length < 2)
            return false;
        answer.assign(buffer, buffer + length - 2);
        return buffer[length - 2] == 0x90 && buffer[length - 1] == 0x00;
    }

    const PcscApi &m_api;
    bool m_initialised = false;  // Init found a reader; Exit ends it
    SCARDCONTEXT m_context = 0;
    bool m_hasContext = false;
    std::string m_reader;
    SCARDHANDLE m_card = 0;
    bool m_hasCard = false;
    DWORD m_protocol = 0;
};
}

std::shared_ptr<CardReader> CardReaders::MakePcsc()
{
    const PcscApi *api = pcscApi();
    if (!api)
        return nullptr;
    return std::make_shared<PcscCardReader>(*api);
}
