#!/usr/bin/env python3
"""Writes assets/scene/main.json, the scene of every screen object (kept as generated data so
the layout of repeated parts such as the title letters stays in one place)."""
import json,sys
def label(name, text, fs=40, color="#ffffff", **kw):
    n={"name":name,"text":{"text":text,"size":fs,"color":color}}
    n.update(kw); return n
def popup(name, title):
    return {"name":name,"active":False,"stretch":True,
            "controllers":[{"type":"PlaceholderScreen","fields":{"hideOnCreate":True}}],
            "children":[{"name":"dim","stretch":True,"image":{"sprite":"ui/dim","color":"#000000b0"}},
          {"name":"panel","size":[620,820],"image":{"sprite":"ui/panel"},"children":[
              label("title",title,48,"#5a2d91",anchor=[0.5,1],size=[560,90],pos=[0,-80])]}]}
def screen(name, title):
    return {"name":name,"active":False,"stretch":True,"children":[
        {"name":"header","anchor_min":[0,1],"anchor_max":[1,1],"offset_min":[0,-120],"offset_max":[0,0],
         "image":{"sprite":"ui/header_bar"},"children":[label("title",title,46,stretch=True)]}]}
letters="BRAINVALE"
letter_nodes=[{"name":f"letter{i+1}","size":[66,84],"pos":[-264+i*66,0],"image":{"sprite":f"main_screen/title/letters/{c}"}} for i,c in enumerate(letters)]
qpos=[[-250,510],[130,500],[-230,-330],[240,-300],[0,-470]]
qmarks=[{"name":f"question{i+1}","size":[110,150],"pos":p,"image":{"sprite":f"main_screen/question_mark_{i%3+1}"}} for i,p in enumerate(qpos)]
main_screen={"name":"mainScreen","active":False,"stretch":True,
  "controllers":[{"type":"MainScreen","fields":{"soundImg":"soundButton/soundImg","titleLight":"title/titleLight","nameShadow":"title/nameShadow",
     "nameList":"title/nameList","questionImg":[f"questionImg/question{i+1}" for i in range(len(qpos))],"playbtn":"playbtn","soundButton":"soundButton"}}],
  "children":[
    {"name":"questionImg","stretch":True,"children":qmarks},
    {"name":"title","size":[680,260],"pos":[0,250],"children":[
        {"name":"titleLight","stretch":True,"image":{"sprite":"main_screen/title/round/round_1","raycast":False}},
        {"name":"nameShadow","size":[560,40],"pos":[0,-70],"image":{"sprite":"main_screen/title/shadow","fill":"horizontal","fill_amount":0,"raycast":False}},
        {"name":"nameList","size":[600,90],"children":letter_nodes}]},
    {"name":"playbtn","size":[380,140],"pos":[0,-120],"image":{"sprite":"Button/play"},"button":{}},
    {"name":"soundButton","anchor":[1,1],"size":[110,110],"pos":[-80,-80],"button":{},
     "children":[{"name":"soundImg","stretch":True,"image":{"sprite":"Button/sound_on"}}]}]}
splash={"name":"splashScreen","stretch":True,"controllers":[{"type":"SplashScreen"}],"children":[
    {"name":"logo","size":[480,480],"pos":[0,120],"image":{"sprite":"splash/logo"}}]}
loading={"name":"loadingScreen","active":False,"stretch":True,"controllers":[{"type":"LoadingScreen","fields":{"progress":"bar/progress"}}],"children":[
    {"name":"logo","size":[400,400],"pos":[0,180],"image":{"sprite":"splash/logo"}},
    {"name":"bar","size":[560,44],"pos":[0,-200],"image":{"sprite":"loading/bar_back"},"children":[
        {"name":"progress","stretch":True,"image":{"sprite":"loading/bar_fill","fill":"horizontal","fill_amount":0}}]},
    label("label","Loading…",34,size=[560,60],pos=[0,-260])]}
ui={"name":"UI","stretch":True,"children":[
    {"name":"background","stretch":True,"image":{"sprite":"ui/background","raycast":False}},
    splash, loading, main_screen,
    screen("mainLevel","Categories"), screen("subLevel","Levels"), screen("playArea","Play"),
    popup("DailySpin","Daily Spin"), popup("VipSpin","VIP Spin"), popup("Setting","Settings"),
    popup("PurchasedPopUP","Shop"), popup("CollectPopUP","Reward"),
    {"name":"shareScreen","active":False,"size":[600,600],"image":{"sprite":"share/card"}},
    {"name":"effects","stretch":True,"children":[
        {"name":"clickParticle","anchor":[0,0],"size":[10,10],"particles":{"sprite":"ui/spark","count":14}}]}]}
refs={k:"/UI/"+k for k in ["loadingScreen","mainScreen","mainLevel","subLevel","playArea","DailySpin","VipSpin","CollectPopUP","PurchasedPopUP","Setting","shareScreen"]}
refs["clickParticle"]="/UI/effects/clickParticle"
managers={"name":"Managers","controllers":[
    {"type":"Director","fields":{"gameView":"/UI"}},
    {"type":"PPManager"},
    {"type":"SoundManager","fields":{"isSoundOn":True,"buttonClick":"sounds/button_click","correctAnswer":"sounds/correct_answer","wrongAnswer":"sounds/wrong_answer","music":"sounds/music"}},
    {"type":"Web"},
    {"type":"UIManager","fields":refs}]}
doc={"nodes":[managers,ui]}
json.dump(doc,open(sys.argv[1],"w"),indent=1,ensure_ascii=False)
