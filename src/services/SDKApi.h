// The game's requests to the host's advert, store and analytics services, and their answers.
#pragma once

#include <functional>
#include <string>

enum InterstitialType { Inters_Win, Inters_Fall, Inters_Lb, Inters_Layer, Inters_Pause };
enum NativeADType { Native_Pause, Native_Loading, Native_Win, Native_Fail, Native_Exit };
enum VideoType { Video_Back, Video_Tool };

// The placement names as they travel to the host; an out-of-range value has no name ("").
const char* wireName(InterstitialType type);
const char* wireName(NativeADType type);
const char* wireName(VideoType type);

// Groups and method names of the messages.
constexpr const char* kAdsGroup = "Ads_Group";
constexpr const char* kUserGroup = "User_Group";
constexpr const char* kDataGroup = "Data_Group";
constexpr const char* kVideoCallBack = "VideoCallBack";
constexpr const char* kBuyCallBack = "BuyCallBack";
constexpr const char* kHasReward = "hasReward";
constexpr const char* kSaveData = "saveData";

// Construction registers the four answer handlers (three "Ads_Group" results bound to this
// object, then "Data_Group"/"saveData"); destruction removes every "Ads_Group" entry.
class SDKApi {
public:
    SDKApi();
    SDKApi(const SDKApi&) = delete;
    SDKApi& operator=(const SDKApi&) = delete;
    virtual ~SDKApi();

    virtual void addBannerEvent();
    virtual void hideBannerEvent();
    virtual void addInterstitialEvent(InterstitialType type);
    virtual void addNativeEvent(NativeADType type);
    virtual void addVideoEvent(VideoType type);
    virtual void getVideoResult(const std::string& sku, int resultCode) = 0;
    virtual void getBuyResult(int sku, int resultCode) = 0;
    virtual void getRewardResult(const std::string& sku, int resultCode) = 0;

    void hasRewardEvent(VideoType type);
    void addBuyEvent(int value);
    // "RATE" opens the rating page, "EXIT" asks the player whether to quit.
    void addADmengEvent(const std::string& name);
    // An analytics event; info is left out of the message when empty.
    static void addUserEvent(const std::string& event, const std::string& info);

    // What the host's "saveData" answer runs: the application's full save of the progress. Until
    // the application sets it, a save request is logged and otherwise ignored.
    static void setSaveSettingHandler(std::function<void()> save);

    // The answer decoders, public so the host back ends' tests can feed them directly. Each ends in
    // exactly one call of its result operation; an answer that cannot be read arrives as (-1 defaults).
    void onVideoAnswer(const std::string& text);
    void onBuyAnswer(const std::string& text);
    void onRewardAnswer(const std::string& text);

protected:
    static void sendAdActions(const std::string& type, const std::string& eventcode,
                              const std::string& toBeCalled);
};
